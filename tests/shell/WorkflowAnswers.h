#pragma once

#include "ModalDriver.h"
#include "forms/ui/HazardWorkflowDlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QtTest>

// Answers the next workflow step's dialog (Set Status..., Add Measure..., Set Measure...) as a
// person would: its fields by object name ("status" for the status box), then OK, which must be
// enabled by then.
inline void AnswerWorkflowStep(const QMap<QString, QString>& fields)
{
    WhenModal("hazardWorkflowDlg",
              [fields](QWidget* w)
              {
                  auto* dlg = qobject_cast<CHazardWorkflowDlg*>(w);
                  for (auto it = fields.begin(); it != fields.end(); ++it)
                      if (it.key() == "status")
                          dlg->Status()->setCurrentText(it.value());
                      else
                          w->findChild<QLineEdit*>(it.key())->setText(it.value());
                  QVERIFY(dlg->Buttons()->button(QDialogButtonBox::Ok)->isEnabled());
                  dlg->Buttons()->button(QDialogButtonBox::Ok)->click();
              });
}
