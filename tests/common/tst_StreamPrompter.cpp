/*
 * Tests CTextLine::OneLine, which escapes backslashes and line breaks so text fits on one line,
 * and CStreamPrompter, which writes messages, status and questions to a C stream as lines prefixed
 * with their kind. The prompter writes into a duplicate descriptor of a temporary file, and the
 * file is read back only after the stream has been closed and flushed.
 */
#include "common/StreamPrompter.h"
#include "common/TextLine.h"

#include <QTemporaryFile>
#include <QtTest>

class TestStreamPrompter : public QObject
{
    Q_OBJECT
private slots:
    void oneLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "Running..."
                               << "Running...";
        QTest::newRow("line breaks") << "a\nb\r\nc"
                                     << "a\\nb\\r\\nc";
        QTest::newRow("backslash") << "C:\\Data"
                                   << "C:\\\\Data";
    }
    void oneLine()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(CTextLine::OneLine(text), expected);
    }
    void writesPrefixedLines()
    {
        QTemporaryFile file;
        QVERIFY(file.open());
        // The duplicate descriptor means fclose closes only this stream, not the handle
        // QTemporaryFile still owns.
        std::FILE* f = fdopen(dup(file.handle()), "w");
        {
            CStreamPrompter p(f);
            p.ShowMessage("two\nlines\r\nand\ta tab, C:\\Data", CPrompter::Icon::Warning, "x");
            p.ShowStatus("Ready...");
            QVERIFY(!p.AskQuestion("Sure?", "x"));
        }
        std::fclose(f);
        file.seek(0);
        // A multi-line message continues each line under its first, indented by the width of
        // "message: ", with "\r\n" taken as one break; tabs and backslashes stay as written, and
        // the unanswered question is recorded as No.
        QCOMPARE(QString::fromUtf8(file.readAll()),
                 QString("message: two\n         lines\n         and\ta tab, C:\\Data\n"
                         "status: Ready...\nquestion: Sure? -> No\n"));
    }
};

QTEST_GUILESS_MAIN(TestStreamPrompter)
#include "tst_StreamPrompter.moc"
