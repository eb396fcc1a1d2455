/*
 * Asks for the export or import file either through the installed answer function or through a Qt
 * file dialog.
 */
#include "shell/commands/ExchangeFileDialog.h"

#include <QFileDialog>

namespace
{
const QString ExportCaption = QStringLiteral("Export System");
const QString ImportCaption = QStringLiteral("Import System");
} // namespace

QString CExchangeFileDialog::SaveFile(QWidget* parent, const QString& suggested, QString& filter)
{
    if (s_Answer)
    {
        const QString file = s_Answer(ExportCaption, suggested);
        // An answer cannot pick a filter, so it is derived from the extension: a name ending in
        // .xml, in any case, gives the MEF filter, anything else JSON.
        filter = file.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive) ? MefFilter : JsonFilter;
        return file;
    }
    return QFileDialog::getSaveFileName(parent, ExportCaption, suggested,
                                        JsonFilter + QStringLiteral(";;") + MefFilter, &filter);
}

QString CExchangeFileDialog::OpenFile(QWidget* parent)
{
    if (s_Answer)
        return s_Answer(ImportCaption, QString());
    return QFileDialog::getOpenFileName(parent, ImportCaption, QString(),
                                        JsonFilter + QStringLiteral(";;All files (*)"));
}
