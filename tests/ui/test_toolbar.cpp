// The toolbar strip and the speed card, driven through their controls as a
// user would: the slider's twenty positions, the drop-downs, the format
// buttons, Clear with its notice and undo.

#include "ui_fixture.h"

#include <QColor>
#include <QFont>

#include <functional>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(TavrikPlugin)

namespace {

// The active state is checked by exact QColor equality against this value, in both startState and
// emphasisFlipsAndAlignmentSets, so any change to the screen's accent shade fails both.
const QColor blue(0x21, 0x96, 0xf3); // Material Blue 500

// Looks the name up as a QObject, so it also works for objects that are not items. The object must
// exist, because the result of find is used directly.
QString text(const HomeFixture &f, const char *name)
{
    return f.find<QObject>(name)->property("text").toString();
}

// Maps the item's local centre into scene coordinates, which are the window coordinates QTest
// mouse events take. For example, a 40×30 item whose scene origin is (100, 10) gives (120, 25)
// after rounding by toPoint.
QPoint centreOf(const QQuickItem *item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

// Sends a real press and release at the item's centre, so the control's own hit testing and
// handlers run rather than an invoked signal.
void click(const HomeFixture &f, const char *name)
{
    QTest::mouseClick(f.window(), Qt::LeftButton, {}, centreOf(f.find(name)));
}

// The items of a drop-down's open menu, in menu order.
QList<QQuickItem *> openMenu(const HomeFixture &f, const char *box, const char *itemName)
{
    auto *combo = f.find(box);
    // The combo box's popup holds the menu, and opening it directly means no click on the box is
    // needed.
    auto *popup = combo->property("popup").value<QObject *>();
    QMetaObject::invokeMethod(popup, "open");
    QList<QQuickItem *> items;
    // Waits up to two seconds for opened, which turns true only once the popup has finished
    // opening. On a timeout it returns an empty list, so the caller's count or label check is what
    // fails.
    if (!QTest::qWaitFor([&] { return popup->property("opened").toBool(); }, 2000))
        return items;
    // The menu lives in the window's overlay, so walk the item tree.
    std::function<void(QQuickItem *)> collect = [&](QQuickItem *item) {
        // Every item anywhere in the tree whose objectName equals itemName is collected, and only
        // those.
        if (item->objectName() == QLatin1String(itemName))
            items << item;
        // The walk is a depth-first recursion; std::function is used because a lambda cannot name
        // itself to recurse.
        for (auto *child : item->childItems())
            collect(child);
    };
    collect(f.window()->contentItem());
    // Tree order need not be menu order, so the items are sorted by each item's y value, top row
    // first.
    std::sort(items.begin(), items.end(), [](auto *a, auto *b) { return a->y() < b->y(); });
    return items;
}

} // namespace

class TestToolbar : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before any test function, so every fixture below is built on a configured
    // application.
    void initTestCase() { tavrik::configureApplication(); }

    void startState()
    {
        HomeFixture f;
        // The start font is Arial and the start size is 14, read from what each drop-down
        // displays.
        QCOMPARE(f.find("fontBox")->property("displayText").toString(), QStringLiteral("Arial"));
        QCOMPARE(f.find("sizeBox")->property("displayText").toString(), QStringLiteral("14"));
        // Every emphasis button and the other two alignments start inactive and not tinted blue.
        for (const char *name : { "boldButton", "italicButton", "underlineButton", "alignCenterButton", "alignRightButton" }) {
            QVERIFY2(!f.find(name)->property("active").toBool(), name);
            QVERIFY2(f.find(name)->property("iconColor").value<QColor>() != blue, name);
        }
        // Left is the only alignment that starts active, and its icon carries the blue tint.
        QVERIFY(f.find("alignLeftButton")->property("active").toBool());
        QCOMPARE(f.find("alignLeftButton")->property("iconColor").value<QColor>(), blue);
        // The speed reads 1.0 followed by U+00D7 (the multiplication sign), which is the same
        // format the slider rows build.
        QCOMPARE(text(f, "speedText"), QString::fromUtf8("1.0\u00d7"));
        QCOMPARE(text(f, "speedCategory"), QStringLiteral("Normal"));

        // Nothing in the two regions is ever disabled.
        for (const char *name : { "openButton", "clearButton", "fontBox", "sizeBox", "boldButton", "italicButton",
                                  "underlineButton", "alignLeftButton", "alignCenterButton", "alignRightButton",
                                  "speedSlider" })
            QVERIFY2(f.find(name)->isEnabled(), name);
    }

    // Builds one row per slider step, twenty in all, each named after the text the speed shows.
    void sliderPositions_data()
    {
        QTest::addColumn<double>("speed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("word");
        // The labels are indexed by step. Index 0 (0.5) is Very Slow, 1 (1.0) is Normal, 2–3
        // (1.5–2.0) are Fast, 4–7 (2.5–4.0) are Very Fast, 8–13 (4.5–7.0) are Ultra Fast, and
        // 14–19 (7.5–10.0) are Maximum Speed.
        const char *words[] = { "Very Slow", "Normal", "Fast", "Fast", "Very Fast", "Very Fast", "Very Fast",
                                "Very Fast", "Ultra Fast", "Ultra Fast", "Ultra Fast", "Ultra Fast", "Ultra Fast",
                                "Ultra Fast", "Maximum Speed", "Maximum Speed", "Maximum Speed", "Maximum Speed",
                                "Maximum Speed", "Maximum Speed" };
        for (int step = 0; step < 20; ++step) {
            // Step 0 gives 0.5 and step 19 gives 10.0. Multiples of 0.5 are exact in binary, so
            // the exact comparisons below can hold.
            const double speed = 0.5 * (step + 1);
            // One decimal followed by the multiplication sign, for example 2.5 becomes "2.5×" and
            // 10 becomes "10.0×".
            const QString shown = QString::number(speed, 'f', 1) + QChar(0x00d7);
            QTest::newRow(qPrintable(shown)) << speed << shown << QString::fromLatin1(words[step]);
        }
    }

    // Presses the slider where the thumb stands for each value: the value
    // bubble shows while pressed, and typingSpeed gets the exact value.
    void sliderPositions()
    {
        QFETCH(double, speed);
        QFETCH(QString, shown);
        QFETCH(QString, word);
        HomeFixture f;
        auto *slider = f.find("speedSlider");
        auto *handle = slider->property("handle").value<QQuickItem *>();
        // This is the fraction of the 0.5 to 10 range: 0.5 gives 0, 10 gives 1, and 5.25 gives
        // 0.5.
        const double position = (speed - 0.5) / 9.5;
        // The thumb's centre travels over availableWidth minus one handle width, starting half a
        // handle in from leftPadding. With padding 6, handle 20 and availableWidth 220, speed 10
        // lands at 6 + 10 + 200 = 216.
        const double x = slider->property("leftPadding").toDouble() + handle->width() / 2
            + position * (slider->property("availableWidth").toDouble() - handle->width());
        const QPoint at = slider->mapToScene(QPointF(x, slider->height() / 2)).toPoint();

        auto *bubble = f.find<QObject>("speedBubble");
        // Only a press at this point, so the bubble's text is checked while the slider is held.
        QTest::mousePress(f.window(), Qt::LeftButton, {}, at);
        QVERIFY(bubble->property("visible").toBool());
        QCOMPARE(bubble->property("text").toString(), shown);
        QTest::mouseRelease(f.window(), Qt::LeftButton, {}, at);
        // QTRY polls, so the bubble may hide after a delay or a transition rather than at the
        // release.
        QTRY_VERIFY(!bubble->property("visible").toBool());

        // Compares with == rather than a fuzzy QCOMPARE. On failure it prints 17 significant
        // digits, so a value off in its last bits is visible.
        QVERIFY2(f.state->typingSpeed() == speed, qPrintable(QString::number(f.state->typingSpeed(), 'g', 17)));
        QCOMPARE(text(f, "speedText"), shown);
        QCOMPARE(text(f, "speedCategory"), word);
    }

    void sliderByKeysAndFromState()
    {
        HomeFixture f;
        auto *slider = f.find("speedSlider");
        // The slider needs active focus, or the arrow keys sent to the window would not reach it.
        slider->forceActiveFocus();
        for (int i = 0; i < 12; ++i) // 1.0 up to 7.0, then one more step
            QTest::keyClick(f.window(), Qt::Key_Right);
        // 7.0 is still Ultra Fast, matching index 13 of the data table; the next step crosses into
        // Maximum Speed.
        QVERIFY(f.state->typingSpeed() == 7.0);
        QCOMPARE(text(f, "speedCategory"), QStringLiteral("Ultra Fast"));
        QTest::keyClick(f.window(), Qt::Key_Right);
        QVERIFY(f.state->typingSpeed() == 7.5);
        QCOMPARE(text(f, "speedCategory"), QStringLiteral("Maximum Speed"));
        // From 7.5, ten steps would pass 10; the value stops at 10.0 and the extra presses change
        // nothing.
        for (int i = 0; i < 10; ++i) // stops at the maximum
            QTest::keyClick(f.window(), Qt::Key_Right);
        QCOMPARE(text(f, "speedText"), QString::fromUtf8("10.0\u00d7"));

        // The slider keeps following the state after the user moved it.
        f.state->setTypingSpeed(2.5);
        // The value set through the state must reach the slider even after key presses moved it,
        // and 2.5 falls under Very Fast as in the table.
        QCOMPARE(slider->property("value").toDouble(), 2.5);
        QCOMPARE(text(f, "speedCategory"), QStringLiteral("Very Fast"));
    }

    void emphasisFlipsAndAlignmentSets()
    {
        HomeFixture f;
        auto *editor = f.find("editor");
        // One click must show in three places at once: the state, the button's tint and the
        // editor's font.
        click(f, "boldButton");
        QVERIFY(f.state->isBold());
        QCOMPARE(f.find("boldButton")->property("iconColor").value<QColor>(), blue);
        QVERIFY(editor->property("font").value<QFont>().bold());
        // A second click turns bold off again, so emphasis toggles.
        click(f, "boldButton");
        QVERIFY(!f.state->isBold());
        QVERIFY(!f.find("boldButton")->property("active").toBool());
        QVERIFY(!editor->property("font").value<QFont>().bold());

        click(f, "italicButton");
        click(f, "underlineButton");
        // Italic and underline are independent of each other and leave bold as it was.
        QVERIFY(f.state->isItalic() && f.state->isUnderline() && !f.state->isBold());

        // Clicking Center twice keeps it centred, which proves that alignment buttons set a value
        // rather than toggle it.
        for (int i = 0; i < 2; ++i) {
            click(f, "alignCenterButton");
            QCOMPARE(f.state->textAlign(), HomePageState::AlignCenter);
            QCOMPARE(editor->property("horizontalAlignment").toInt(), int(Qt::AlignHCenter));
            QVERIFY(f.find("alignCenterButton")->property("active").toBool());
            QVERIFY(!f.find("alignLeftButton")->property("active").toBool());
            QVERIFY(!f.find("alignRightButton")->property("active").toBool());
        }
        // Choosing right alignment deactivates Center, so only one alignment is active at a time.
        click(f, "alignRightButton");
        QCOMPARE(f.state->textAlign(), HomePageState::AlignRight);
        QVERIFY(!f.find("alignCenterButton")->property("active").toBool());
    }

    void tooltips()
    {
        HomeFixture f;
        // All six format buttons share one tip text.
        for (const char *name : { "boldButton", "italicButton", "underlineButton", "alignLeftButton",
                                  "alignCenterButton", "alignRightButton" })
            QCOMPARE(f.find(name)->property("tip").toString(), QStringLiteral("Toggle formatting"));
        // Open and Clear carry no tip at all.
        for (const char *name : { "openButton", "clearButton" })
            QVERIFY2(f.find(name)->property("tip").toString().isEmpty(), name);
    }

    void openStartsTheImport()
    {
        HomeFixture f;
        int dialogs = 0;
        HomePageState::setDocxDialogForTesting([&dialogs] {
            ++dialogs;
            return std::optional<QString>(); // cancelled
        });
        click(f, "openButton");
        HomePageState::setDocxDialogForTesting({});
        // The count is checked straight after the click with no wait, so the hook must have run
        // within the click's handling.
        QCOMPARE(dialogs, 1);
        // A cancelled dialog leaves the editor empty.
        QVERIFY(f.state->textController()->isEmpty());
    }

    void sizeMenu()
    {
        HomeFixture f;
        const auto items = openMenu(f, "sizeBox", "sizeItem");
        QStringList labels;
        for (auto *item : items)
            labels << item->property("text").toString();
        // The nine sizes must appear in ascending order, from top to bottom.
        QCOMPARE(labels, (QStringList { "10", "11", "12", "14", "16", "18", "20", "24", "36" }));

        // After the y sort, the last item is the bottom row, "36".
        QTest::mouseClick(f.window(), Qt::LeftButton, {}, centreOf(items.last()));
        QCOMPARE(f.state->fontSize(), 36.0);
        // The chosen size reaches the editor as a pixel size, not a point size.
        QCOMPARE(f.find("editor")->property("font").value<QFont>().pixelSize(), 36);
        QCOMPARE(f.find("sizeBox")->property("displayText").toString(), QStringLiteral("36"));
    }

    void fontMenu()
    {
        // A dark screen in a light frame: the open menu must follow the
        // screen, or its light text stands on a white sheet.
        HomeFixture f(true);
        // The light frame's popup must still take the dark screen's look, which is why the fixture
        // is built with a dark platform.
        const auto items = openMenu(f, "fontBox", "fontItem");
        QCOMPARE(items.size(), 6);
        auto *sheet = f.find("fontBox")->property("popup").value<QObject *>()->property("background").value<QObject *>();
        QVERIFY(sheet->property("color").value<QColor>().lightnessF() < 0.5);
        // Rows follow the order of fontFamilies, and each row is drawn in its own face.
        for (int i = 0; i < items.size(); ++i) {
            const QString name = f.state->fontFamilies().at(i);
            QCOMPARE(items[i]->property("text").toString(), name);
            QCOMPARE(items[i]->property("font").value<QFont>().family(), name);
        }

        // The fifth row must hold Georgia, given the order of the state's family list.
        QTest::mouseClick(f.window(), Qt::LeftButton, {}, centreOf(items[4]));
        QCOMPARE(f.state->fontFamily(), QStringLiteral("Georgia"));
        QCOMPARE(f.find("editor")->property("font").value<QFont>().family(), QStringLiteral("Georgia"));

        // The drop-down keeps showing the state's choice when it changes
        // elsewhere, and a selection without a value changes nothing.
        auto *box = f.find("fontBox");
        f.state->setFontFamily(QStringLiteral("Courier New"));
        QCOMPARE(box->property("displayText").toString(), QStringLiteral("Courier New"));
        // Emits activated with index -1, an index that has no entry, to check that it leaves the
        // state's family untouched.
        QMetaObject::invokeMethod(box, "activated", Q_ARG(int, -1));
        QCOMPARE(f.state->fontFamily(), QStringLiteral("Courier New"));
    }

    void clear()
    {
        HomeFixture f;
        auto *notice = f.find<QObject>("notice");

        // Already empty: the notice all the same.
        click(f, "clearButton");
        // The notice appears even when there was nothing to clear.
        QVERIFY(notice->property("visible").toBool());
        QCOMPARE(notice->property("text").toString(), QStringLiteral("Text cleared"));
        // The notice hides by itself within two seconds.
        QTRY_VERIFY_WITH_TIMEOUT(!notice->property("visible").toBool(), 2000);

        f.focusEditor();
        // Iterating a QByteArray visits its seven bytes; the literal's terminating NUL is not part
        // of its size.
        for (const char c : QByteArrayLiteral("keep me"))
            QTest::keyClick(f.window(), c);
        click(f, "clearButton");
        QVERIFY(f.state->textController()->isEmpty());
        // The cursor returns to position 0 in the now empty editor.
        QCOMPARE(f.find("editor")->property("cursorPosition").toInt(), 0);
        QVERIFY(notice->property("visible").toBool());

        // One undo step brings the whole text back.
        f.focusEditor();
        // The editor needs focus for Ctrl+Z. The whole text coming back in one step means Clear is
        // recorded as a single undo step.
        QTest::keyClick(f.window(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(f.state->textController()->text(), QStringLiteral("keep me"));
    }

    // In a run's countdown every control still works; the run is stopped
    // before it would type.
    void everythingRespondsDuringARun()
    {
        HomeFixture f;
        f.focusEditor();
        for (const char c : QByteArrayLiteral("run text"))
            QTest::keyClick(f.window(), c);
        // Called directly rather than through Start Typing, so no click on that button is
        // involved.
        QMetaObject::invokeMethod(f.state, "startTyping");
        QTRY_VERIFY(f.state->isTyping());
        auto *ready = f.find("readyButton");
        // The Ready button may not exist yet, so the null check sits inside the retry.
        QTRY_VERIFY(ready && ready->isVisible());
        // Emits the button's clicked signal instead of sending a mouse click.
        QMetaObject::invokeMethod(ready, "clicked");
        QTRY_VERIFY(!f.find<QObject>("prepareDialog")->property("visible").toBool());
        // The dialog has gone but the run remains, so the controls below are exercised during the
        // countdown.
        QVERIFY(f.state->isTyping());

        for (const char *name : { "openButton", "clearButton", "fontBox", "sizeBox", "boldButton", "italicButton",
                                  "underlineButton", "alignLeftButton", "alignCenterButton", "alignRightButton",
                                  "speedSlider" })
            QVERIFY2(f.find(name)->isEnabled(), name);
        click(f, "boldButton");
        click(f, "alignRightButton");
        f.find("speedSlider")->forceActiveFocus();
        QTest::keyClick(f.window(), Qt::Key_Right);
        click(f, "clearButton");
        QVERIFY(f.state->isBold());
        QCOMPARE(f.state->textAlign(), HomePageState::AlignRight);
        // 1.0 plus one step of 0.5 gives 1.5.
        QVERIFY(f.state->typingSpeed() == 1.5);
        QVERIFY(f.state->textController()->isEmpty());

        f.state->_stopTyping();
        // Six seconds covers the countdown, which a stop does not cut short (see
        // stopDuringCountdownWaitsItOut).
        QTRY_VERIFY_WITH_TIMEOUT(!f.state->isTyping(), 6000);
    }
};

// Creates the application object and runs the private slots in declaration order.
QTEST_MAIN(TestToolbar)
#include "test_toolbar.moc"
