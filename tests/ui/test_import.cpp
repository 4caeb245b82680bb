// Importing a Word document into the editor: the real converter beside this
// executable on .docx files made here, the open-file dialog replaced at its
// seam, and the Qt dialog itself.

#include "ui_fixture.h"

#include "platform/file_dialog.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <stdexcept>

Q_IMPORT_QML_PLUGIN(TavrikPlugin)

class TestImport : public QObject
{
    Q_OBJECT

    static QString editorText(const HomeFixture &f) { return f.state->textController()->text(); }
    static QQuickItem *editor(const HomeFixture &f) { return f.find("editor"); }

    static void typeIntoEditor(const HomeFixture &f, const QString &text)
    {
        f.focusEditor();
        for (QChar c : text)
            QTest::sendKeyEvent(QTest::Click, f.window(), Qt::Key_unknown, QString(c), Qt::NoModifier);
    }

    static void undo(const HomeFixture &f)
    {
        f.focusEditor();
        QTest::keyClick(f.window(), Qt::Key_Z, Qt::ControlModifier);
    }

    static void chooseInDialog(const QString &path)
    {
        HomePageState::setDocxDialogForTesting([path] { return std::optional<QString>(path); });
    }

    // The converter the import uses: the build links it beside this executable.
    static QString converter() { return QCoreApplication::applicationDirPath() + QStringLiteral("/pandoc"); }

    // A real Word document, written by the converter from Markdown.
    QString makeDocx(const QString &name, const QString &markdown)
    {
        const QString source = m_dir.filePath(name + QStringLiteral(".md"));
        QFile file(source);
        if (!file.open(QIODevice::WriteOnly))
            return QString();
        file.write(markdown.toUtf8());
        file.close();
        const QString target = m_dir.filePath(name);
        QProcess pandoc;
        pandoc.start(converter(), { QStringLiteral("-f"), QStringLiteral("markdown"), QStringLiteral("-o"),
                                    target, source });
        if (!pandoc.waitForFinished(60000) || pandoc.exitCode() != 0)
            return QString();
        return target;
    }

    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        tavrik::configureApplication();
        QVERIFY(m_dir.isValid());
        QVERIFY2(QFileInfo(converter()).isFile(), "the build places pandoc beside the test");
    }

    // Only the import's own lines may reach the console, never the text.
    // (The offscreen platform warns about every widget window.)
    void init()
    {
        QTest::failOnWarning(
            QRegularExpression(QStringLiteral("^(?!This plugin does not support propagateSizeHints).*")));
    }
    void cleanup() { HomePageState::setDocxDialogForTesting({}); }

    void importsDocument_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("markdown");
        QTest::addColumn<QString>("expected");

        QTest::newRow("typography") << QStringLiteral("Brief an J\u00fcrgen.docx")
                                    << QStringLiteral("\u201cSmart\u201d \u2018quotes\u2019 \u2013 dash \u2014 em\u2026 "
                                                      "\u2022 bullet 10\u00a0kg\n\n- item one\n- item two\n")
                                    << QStringLiteral("\"Smart\" 'quotes' - dash - em... * bullet 10 kg\n\n"
                                                      "-   item one -   item two ");
        // The converter wraps long paragraphs; the import joins their lines.
        QTest::newRow("wrapped paragraphs")
            << QStringLiteral("paragraphs.docx")
            << QStringLiteral("The first paragraph is long enough that the converter has to wrap it over more "
                              "than one line of output.\n\nThe second paragraph is just as long, so it too comes "
                              "out of the converter as several wrapped lines.\n")
            << QStringLiteral("The first paragraph is long enough that the converter has to wrap it over more "
                              "than one line of output.\n\nThe second paragraph is just as long, so it too comes "
                              "out of the converter as several wrapped lines. ");
    }

    // The editor gets exactly the normalised text; Ctrl+Z brings back the user's.
    void importsDocument()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, markdown);
        QFETCH(QString, expected);
        const QString path = makeDocx(fileName, markdown);
        QVERIFY(!path.isEmpty());

        HomeFixture f;
        typeIntoEditor(f, QStringLiteral("my own notes"));
        chooseInDialog(path);
        f.state->_pickDocx();
        QTRY_COMPARE_WITH_TIMEOUT(editorText(f), expected, 30000);

        undo(f);
        QCOMPARE(editorText(f), QStringLiteral("my own notes"));
    }

    // A file that is no Word document goes to the converter as it is; its
    // failure becomes the editor text, which undo takes back like any other.
    void errorTextReplacesTheText()
    {
        const QString path = m_dir.filePath(QStringLiteral("not a document.docx"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("just some bytes\n");
        file.close();

        HomeFixture f;
        typeIntoEditor(f, QStringLiteral("my own notes"));
        chooseInDialog(path);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(
                                               "^Error extracting DOCX content: Exception: Pandoc failed \\(code [1-9]")));
        f.state->_pickDocx();
        const QString prefix = QStringLiteral("Error extracting document content: Exception: Pandoc failed (code ");
        QTRY_VERIFY_WITH_TIMEOUT(editorText(f).startsWith(prefix), 30000);
        QVERIFY(editorText(f).size() > prefix.size() + 4);

        undo(f);
        QCOMPARE(editorText(f), QStringLiteral("my own notes"));
    }

    void cancelChangesNothing()
    {
        HomeFixture f;
        typeIntoEditor(f, QStringLiteral("keep this"));
        editor(f)->setProperty("cursorPosition", 4);
        HomePageState::setDocxDialogForTesting([] { return std::optional<QString>(); });

        f.state->_pickDocx();
        QTest::qWait(50);
        QCOMPARE(editorText(f), QStringLiteral("keep this"));
        QCOMPARE(editor(f)->property("cursorPosition").toInt(), 4);
    }

    void failingDialogChangesNothing()
    {
        HomeFixture f;
        typeIntoEditor(f, QStringLiteral("keep this"));
        HomePageState::setDocxDialogForTesting([]() -> std::optional<QString> {
            throw std::runtime_error("dialog could not be created");
        });
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("dialog could not be created")));
        f.state->_pickDocx();
        QTest::qWait(50);
        QCOMPARE(editorText(f), QStringLiteral("keep this"));
    }

    // The screen closes while the converter runs; the import ends quietly.
    void closingWhileConverting()
    {
        const QString path = makeDocx(QStringLiteral("late.docx"), QStringLiteral("Arrives late.\n"));
        QVERIFY(!path.isEmpty());
        auto f = std::make_unique<HomeFixture>();
        chooseInDialog(path);
        QCoro::Task<> import = f->state->importDocx();
        QPointer<HomePageState> state = f->state;
        f.reset();
        QVERIFY(!state);
        QCoro::waitFor(std::move(import));
    }

    void qtDialog_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("cancel") << false;
        QTest::newRow("choose a file") << true;
    }

    // The dialog as the user sees it: title, the one filter, the default
    // suffix, existing files only.
    void qtDialog()
    {
        QFETCH(bool, accept);
        const QString path = m_dir.filePath(QStringLiteral("chosen file.docx"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();

        QFileDialog *seen = nullptr;
        int stillOpen = 0;
        bool stuck = false;
        QString title, suffix;
        QStringList filters;
        QFileDialog::FileMode mode = QFileDialog::AnyFile;
        QFileDialog::AcceptMode acceptMode = QFileDialog::AcceptSave;
        QTimer poll;
        poll.setInterval(10);
        connect(&poll, &QTimer::timeout, this, [&] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                auto *dialog = qobject_cast<QFileDialog *>(widget);
                if (!dialog || !dialog->isVisible())
                    continue;
                if (dialog == seen) {
                    // Still open long after our answer: close it, fail, never hang.
                    if (++stillOpen > 300) {
                        stuck = true;
                        dialog->reject();
                    }
                    continue;
                }
                seen = dialog;
                title = dialog->windowTitle();
                filters = dialog->nameFilters();
                suffix = dialog->defaultSuffix();
                mode = dialog->fileMode();
                acceptMode = dialog->acceptMode();
                if (accept) {
                    // As the user would: the name typed into the dialog's field.
                    if (auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                        edit->setText(path);
                    QMetaObject::invokeMethod(dialog, "accept");
                } else {
                    dialog->reject();
                }
            }
        });
        poll.start();

        const std::optional<QString> chosen = showDocxOpenDialog();
        poll.stop();
        QVERIFY(seen);
        QVERIFY(!stuck);
        QCOMPARE(title, QStringLiteral("Select a DOCX file"));
        QCOMPARE(filters, QStringList{ QStringLiteral("Word Documents (*.docx)") });
        QCOMPARE(suffix, QStringLiteral("docx"));
        QCOMPARE(mode, QFileDialog::ExistingFile);
        QCOMPARE(acceptMode, QFileDialog::AcceptOpen);
        if (accept)
            QCOMPARE(chosen, std::optional<QString>(path));
        else
            QVERIFY(!chosen);
    }
};

QTEST_MAIN(TestImport)
#include "test_import.moc"
