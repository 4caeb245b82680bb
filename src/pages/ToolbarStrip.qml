import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Controls.Material.impl
import Tavrik

// The strip under the app bar: Open, Clear, and the editor's font, size,
// emphasis and alignment. One row that never wraps or scrolls; a window too
// narrow for it cuts it off at the right, behind a short fade.
Rectangle {
    id: strip
    required property var home

    readonly property var fontSizes: [10, 11, 12, 14, 16, 18, 20, 24, 36]

    // Material 2 (Qt 6.4) has no surface-variant role. The theme's background
    // tinted a little towards the primary blue stands in for it, in both
    // brightnesses.
    readonly property color primary: Material.primaryColor
    color: Qt.tint(Material.backgroundColor,
                   Qt.rgba(primary.r, primary.g, primary.b, Material.theme === Material.Dark ? 0.14 : 0.09))

    implicitHeight: row.implicitHeight + 8
    clip: true

    function sizeLabel(size) {
        return String(Math.trunc(size))
    }

    Row {
        id: row
        objectName: "toolbarRow"
        x: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 0

        ToolbarButton {
            objectName: "openButton"
            iconName: "upload_file"
            text: "Open"
            anchors.verticalCenter: parent.verticalCenter
            // Started and not awaited; the import handles its own failures.
            onClicked: strip.home._pickDocx()
        }

        ToolbarButton {
            objectName: "clearButton"
            iconName: "clear_all"
            text: "Clear"
            anchors.verticalCenter: parent.verticalCenter
            onClicked: strip.home._clearText()
        }

        ToolSeparator { anchors.verticalCenter: parent.verticalCenter }

        ComboBox {
            id: fontBox
            objectName: "fontBox"
            anchors.verticalCenter: parent.verticalCenter
            width: 190
            flat: true // no underline or raised box under the value
            model: strip.home.fontFamilies
            currentIndex: strip.home.fontFamilies.indexOf(strip.home.fontFamily)
            displayText: currentIndex < 0 ? "Font" : currentText
            // The chosen name previews itself, as the entries in the menu do.
            font.family: currentIndex < 0 ? Qt.application.font.family : currentText

            delegate: MenuItem {
                required property string modelData
                required property int index
                objectName: "fontItem"
                width: ListView.view.width
                text: modelData
                font.family: modelData
                font.pixelSize: fontBox.font.pixelSize
                highlighted: fontBox.highlightedIndex === index
                Material.foreground: fontBox.currentIndex === index ? fontBox.Material.accentColor
                                                                     : fontBox.Material.foreground
            }

            popup.background: MenuBackground { }

            onActivated: function(index) {
                // A selection without a value changes nothing.
                if (index < 0 || index >= count)
                    return
                strip.home.fontFamily = strip.home.fontFamilies[index]
            }
        }

        Item { width: 8; height: 1 }

        ComboBox {
            id: sizeBox
            objectName: "sizeBox"
            anchors.verticalCenter: parent.verticalCenter
            width: 96
            flat: true
            model: strip.fontSizes
            currentIndex: strip.fontSizes.indexOf(strip.home.fontSize)
            displayText: currentIndex < 0 ? "Size" : strip.sizeLabel(strip.fontSizes[currentIndex])

            delegate: MenuItem {
                required property var modelData
                required property int index
                objectName: "sizeItem"
                width: ListView.view.width
                text: strip.sizeLabel(modelData)
                highlighted: sizeBox.highlightedIndex === index
                Material.foreground: sizeBox.currentIndex === index ? sizeBox.Material.accentColor
                                                                     : sizeBox.Material.foreground
            }

            popup.background: MenuBackground { }

            onActivated: function(index) {
                if (index < 0 || index >= count)
                    return
                strip.home.fontSize = strip.fontSizes[index]
            }
        }

        Item { width: 16; height: 1 }

        FormatButton {
            objectName: "boldButton"
            iconName: "format_bold"
            active: strip.home.isBold
            anchors.verticalCenter: parent.verticalCenter
            onClicked: strip.home.isBold = !strip.home.isBold
        }
        FormatButton {
            objectName: "italicButton"
            iconName: "format_italic"
            active: strip.home.isItalic
            anchors.verticalCenter: parent.verticalCenter
            onClicked: strip.home.isItalic = !strip.home.isItalic
        }
        FormatButton {
            objectName: "underlineButton"
            iconName: "format_underlined"
            active: strip.home.isUnderline
            anchors.verticalCenter: parent.verticalCenter
            onClicked: strip.home.isUnderline = !strip.home.isUnderline
        }

        ToolSeparator { anchors.verticalCenter: parent.verticalCenter }

        FormatButton {
            objectName: "alignLeftButton"
            iconName: "format_align_left"
            active: strip.home.textAlign === HomePageState.AlignLeft
            anchors.verticalCenter: parent.verticalCenter
            onClicked: strip.home.textAlign = HomePageState.AlignLeft
        }
        FormatButton {
            objectName: "alignCenterButton"
            iconName: "format_align_center"
            active: strip.home.textAlign === HomePageState.AlignCenter
            anchors.verticalCenter: parent.verticalCenter
            onClicked: strip.home.textAlign = HomePageState.AlignCenter
        }
        FormatButton {
            objectName: "alignRightButton"
            iconName: "format_align_right"
            active: strip.home.textAlign === HomePageState.AlignRight
            anchors.verticalCenter: parent.verticalCenter
            onClicked: strip.home.textAlign = HomePageState.AlignRight
        }
    }

    // Qt 6.4's Material drop-down menu takes its background colour from the
    // window, not from the screen's own theme; this one follows the screen.
    component MenuBackground: Rectangle {
        radius: 2
        color: strip.Material.dialogColor
        layer.enabled: true
        layer.effect: ElevationEffect { elevation: 8 }
    }

    // Where the row is cut off, it fades into the strip instead of ending
    // in a half-drawn control.
    Rectangle {
        visible: row.x + row.width > strip.width
        anchors.right: parent.right
        width: 24
        height: parent.height
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: Qt.rgba(strip.color.r, strip.color.g, strip.color.b, 0) }
            GradientStop { position: 1; color: strip.color }
        }
    }
}
