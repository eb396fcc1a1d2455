#pragma once

#include <QIcon>
#include <QWidget>

// The picture strip across the top of a form: the kind's icon and a heading on a light band.
class CFormBanner : public QWidget
{
    Q_OBJECT
public:
    CFormBanner(const QIcon& icon, const QString& heading, QWidget* parent = nullptr);

    QString Heading() const { return m_Heading; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont HeadingFont() const;

    QIcon m_Icon;
    QString m_Heading;
};
