#pragma once

#include "model_edit/SubtreeCopier.h"

#include <QString>

#include <memory>

class QProgressDialog;
class QWidget;

// The progress of a large copy (a version copy or a paste): a modal progress dialog, made only
// once the copy turns out to hold at least MinimumRows rows; its Cancel cancels the copy, which
// then leaves the database as it was.
class CCopyProgressDialog
{
public:
    static constexpr int MinimumRows = 2000;

    CCopyProgressDialog(QWidget* parent, const QString& label);
    ~CCopyProgressDialog();
    CCopyProgressDialog(const CCopyProgressDialog&) = delete;
    CCopyProgressDialog& operator=(const CCopyProgressDialog&) = delete;

    // The callback to give the copier; valid while this object lives.
    CSubtreeCopier::Progress Callback();

private:
    bool Report(qint64 done, qint64 total);

    QWidget* m_Parent;
    QString m_Label;
    std::unique_ptr<QProgressDialog> m_Dialog;
};
