#pragma once

#include <QChartView>

// One chart of the uncertainty tab: its context menu (and the tab's buttons) save it as PNG or
// SVG, made in memory and written whole through CWholeFile.
class CUncertaintyChartView : public QChartView
{
    Q_OBJECT
public:
    enum class Format
    {
        Png,
        Svg
    };

    // fileStem names the chart in the file dialog's suggestion ("grand-total").
    CUncertaintyChartView(QChart* chart, const QString& fileStem, QWidget* parent = nullptr);

    // A saved PNG is at least this many pixels wide, for print.
    static constexpr int PrintWidth = 1600;

    // The chart's bytes in the format.
    QByteArray Bytes(Format format);
    // Writes the chart to path; false with the reason (also shown as a message).
    bool Save(const QString& path, Format format);
    // Asks for the path, then saves.
    void SaveAs(Format format);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QString m_FileStem;
};
