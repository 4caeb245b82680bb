// The main screen as a user meets it: start state, theme toggle, Ctrl+V and
// other pastes, "Clean Text Formatting", undo and tear-down.

#include "ui_fixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QQuickTextDocument>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextDocument>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(TavrikPlugin)

class TestHomePage : public QObject
{
    Q_OBJECT

    static QString editorText(const HomeFixture &f) { return f.state->textController()->text(); }
    static int caret(const HomeFixture &f) { return f.find("editor")->property("cursorPosition").toInt(); }

    static void typeIntoEditor(const HomeFixture &f, const QString &text)
    {
        f.focusEditor();
        for (QChar c : text)
            QTest::sendKeyEvent(QTest::Click, f.window(), Qt::Key_unknown, QString(c), Qt::NoModifier);
    }

    static void pasteWithCtrlV(const HomeFixture &f, const QString &text, Qt::KeyboardModifiers extra = {})
    {
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(f.window(), Qt::Key_V, Qt::ControlModifier | extra);
    }

private slots:
    void initTestCase() { tavrik::configureApplication(); }

    void startState_data()
    {
        QTest::addColumn<bool>("platformDark");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("tip");
        QTest::newRow("light platform") << false << "dark_mode" << "Switch to Dark Mode";
        QTest::newRow("dark platform") << true << "light_mode" << "Switch to Light Mode";
    }

    void startState()
    {
        QFETCH(bool, platformDark);
        QFETCH(QString, icon);
        QFETCH(QString, tip);
        HomeFixture f(platformDark);
        QCOMPARE(f.state->isDarkMode(), platformDark);
        auto *toggle = f.find("themeToggle");
        QCOMPARE(toggle->property("iconName").toString(), icon);
        QCOMPARE(toggle->property("tip").toString(), tip);

        auto *editor = f.find("editor");
        QCOMPARE(editor->property("placeholderText").toString(), QStringLiteral("Type or paste your text here..."));
        QVERIFY(editor->property("text").toString().isEmpty());
        QVERIFY(!editor->hasActiveFocus());
        QCOMPARE(f.state->typingSpeed(), 1.0);
        QCOMPARE(f.state->fontFamily(), QStringLiteral("Arial"));
        QCOMPARE(f.state->fontSize(), 14.0);
        QCOMPARE(f.state->fontFamilies(), (QStringList { "Arial", "Times New Roman", "Calibri", "Verdana", "Georgia", "Courier New" }));
        QVERIFY(!f.state->isBold() && !f.state->isItalic() && !f.state->isUnderline());
        QCOMPARE(f.state->textAlign(), HomePageState::AlignLeft);
        QVERIFY(!f.state->isTyping() && !f.state->stopRequested());

        // The platform changing later does not change the screen's own flag.
        PlatformAppearance::instance()->setDark(!platformDark);
        QCOMPARE(f.state->isDarkMode(), platformDark);
    }

    void toggleTwiceKeepsTextCaretAndFormatting()
    {
        HomeFixture f;
        typeIntoEditor(f, QStringLiteral("hello world"));
        auto *editor = f.find("editor");
        QMetaObject::invokeMethod(editor, "select", Q_ARG(int, 2), Q_ARG(int, 5));
        f.state->setIsBold(true);
        f.state->setFontSize(20);

        auto *toggle = f.find("themeToggle");
        QTest::mouseClick(f.window(), Qt::LeftButton, {}, toggle->mapToScene(QPointF(toggle->width() / 2, toggle->height() / 2)).toPoint());
        QVERIFY(f.state->isDarkMode());
        QCOMPARE(toggle->property("tip").toString(), QStringLiteral("Switch to Light Mode"));
        f.state->_toggleThemeMode();
        QVERIFY(!f.state->isDarkMode());

        QCOMPARE(editorText(f), QStringLiteral("hello world"));
        QCOMPARE(editor->property("selectionStart").toInt(), 2);
        QCOMPARE(editor->property("selectionEnd").toInt(), 5);
        QVERIFY(f.state->isBold());
        QCOMPARE(f.state->fontSize(), 20.0);
    }

    void ctrlVNormalisesWholeTextAfter100ms_data()
    {
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("cleaned");
        // The editor pastes on Ctrl+V only; Ctrl+Shift+V still cleans.
        QTest::newRow("Ctrl+V") << int(Qt::NoModifier) << QString::fromUtf8("ax\u2019\u2014b") << QStringLiteral("ax'-b");
        QTest::newRow("Ctrl+Shift+V") << int(Qt::ShiftModifier) << QString::fromUtf8("a\u2014b") << QStringLiteral("a-b");
    }

    void ctrlVNormalisesWholeTextAfter100ms()
    {
        QFETCH(int, modifiers);
        QFETCH(QString, pasted);
        QFETCH(QString, cleaned);
        HomeFixture f;
        typeIntoEditor(f, QString::fromUtf8("a\u2014b"));
        // A short paste in the middle: short enough that only the key press
        // cleans it, and the text around it needs cleaning too.
        f.find("editor")->setProperty("cursorPosition", 1);
        pasteWithCtrlV(f, QString::fromUtf8("x\u2019"), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(editorText(f), pasted);
        QTest::qWait(60);
        QCOMPARE(editorText(f), pasted);
        QTRY_COMPARE_WITH_TIMEOUT(editorText(f), cleaned, 1000);
        QCOMPARE(caret(f), int(cleaned.size()));
    }

    void ctrlVElsewhereOrOtherKeysDoNothing()
    {
        HomeFixture f;
        typeIntoEditor(f, QString::fromUtf8("a\u2014b"));
        // V alone, Ctrl with another key, while the editor has the focus.
        QTest::keyClick(f.window(), Qt::Key_Left);
        QTest::keyClick(f.window(), Qt::Key_C, Qt::ControlModifier);
        QTest::keyRelease(f.window(), Qt::Key_V, Qt::ControlModifier);
        QTest::qWait(250);
        QCOMPARE(editorText(f), QString::fromUtf8("a\u2014b"));

        // Ctrl+V while another control has the focus.
        f.find("themeToggle")->forceActiveFocus();
        QTest::keyClick(f.window(), Qt::Key_V, Qt::ControlModifier);
        QTest::qWait(250);
        QCOMPARE(editorText(f), QString::fromUtf8("a\u2014b"));
    }

    void longPasteWithoutCtrlVIsCleanedToo()
    {
        HomeFixture f;
        f.focusEditor();
        QGuiApplication::clipboard()->setText(QString::fromUtf8("\u201cquoted\u201d text \u2026 and more"));
        QMetaObject::invokeMethod(f.find("editor"), "paste");
        QTRY_COMPARE_WITH_TIMEOUT(editorText(f), QStringLiteral("\"quoted\" text ... and more"), 1000);

        // Undo brings back the raw paste, not a cleaned copy of it.
        QTest::keyClick(f.window(), Qt::Key_Z, Qt::ControlModifier);
        QTest::qWait(50);
        QCOMPARE(editorText(f), QString::fromUtf8("\u201cquoted\u201d text \u2026 and more"));

        // What the program puts in the editor is left as it is, and undoing
        // it gives back the user's own text exactly, however much longer.
        f.state->textController()->setText(QString::fromUtf8("in \u2014 port"));
        QTest::qWait(50);
        QCOMPARE(editorText(f), QString::fromUtf8("in \u2014 port"));
        QTest::keyClick(f.window(), Qt::Key_Z, Qt::ControlModifier);
        QTest::qWait(50);
        QCOMPARE(editorText(f), QString::fromUtf8("\u201cquoted\u201d text \u2026 and more"));
    }

    // Pasted paragraphs keep the editor's line height, whether the paste is
    // cleaned afterwards or not, and the paste is still one undo step.
    void pastedLinesKeepLineHeight_data()
    {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("shown");
        QTest::newRow("already clean") << QStringLiteral("first paragraph\n\nsecond one")
                                       << QStringLiteral("first paragraph\n\nsecond one");
        QTest::newRow("cleaned") << QString::fromUtf8("\u201cfirst\u201d paragraph\n\nsecond\u2026")
                                 << QStringLiteral("\"first\" paragraph\n\nsecond...");
    }

    void pastedLinesKeepLineHeight()
    {
        QFETCH(QString, pasted);
        QFETCH(QString, shown);
        HomeFixture f;
        f.focusEditor();
        QGuiApplication::clipboard()->setText(pasted);
        QMetaObject::invokeMethod(f.find("editor"), "paste");
        QTRY_COMPARE_WITH_TIMEOUT(editorText(f), shown, 1000);
        QTest::qWait(50);
        auto *document = f.find("editor")->property("textDocument").value<QQuickTextDocument *>()->textDocument();
        for (QTextBlock b = document->begin(); b.isValid(); b = b.next())
            QCOMPARE(b.blockFormat().lineHeight(), 150.0);

        // Undo the cleaning (if any), then the paste: back to empty.
        if (shown != pasted)
            QTest::keyClick(f.window(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(editorText(f), pasted);
        QTest::keyClick(f.window(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(editorText(f), QString());
    }

    void cleanButton()
    {
        HomeFixture f;
        auto *notice = f.find<QObject>("notice");
        auto *button = f.find("cleanButton");

        // Empty editor: no notice.
        QMetaObject::invokeMethod(button, "clicked");
        QTest::qWait(50);
        QVERIFY(!notice->property("visible").toBool());

        typeIntoEditor(f, QString::fromUtf8("x \u2013 y"));
        f.find("editor")->setProperty("cursorPosition", 0);
        QMetaObject::invokeMethod(button, "clicked");
        QCOMPARE(editorText(f), QStringLiteral("x - y"));
        QCOMPARE(caret(f), 5);
        QVERIFY(notice->property("visible").toBool());
        QCOMPARE(notice->property("text").toString(), QStringLiteral("Text formatting cleaned"));
        QTRY_VERIFY_WITH_TIMEOUT(!notice->property("visible").toBool(), 2000);

        // Undo brings back exactly what the user had.
        QTest::keyClick(f.window(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(editorText(f), QString::fromUtf8("x \u2013 y"));
    }

    void formattingNeverChangesText()
    {
        HomeFixture f;
        typeIntoEditor(f, QStringLiteral("plain"));
        f.state->setIsItalic(true);
        f.state->setIsUnderline(true);
        f.state->setFontFamily(QStringLiteral("Courier New"));
        f.state->setTextAlign(HomePageState::AlignRight);
        auto *editor = f.find("editor");
        QCOMPARE(editor->property("horizontalAlignment").toInt(), int(Qt::AlignRight));
        QCOMPARE(editor->property("font").value<QFont>().family(), QStringLiteral("Courier New"));
        QCOMPARE(editorText(f), QStringLiteral("plain"));
    }

    void normalisationDueAfterTearDownDoesNothing()
    {
        auto *f = new HomeFixture;
        typeIntoEditor(*f, QString::fromUtf8("a\u2014b"));
        QTest::keyClick(f->window(), Qt::Key_V, Qt::ControlModifier);
        f->close();
        delete f;
        QTest::qWait(200); // the pending normalisation would have run here
    }
};

QTEST_MAIN(TestHomePage)
#include "test_home_page.moc"
