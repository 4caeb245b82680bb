import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts

// "Prepare for Typing": lets the user put the focus where the text goes.
// Only its two buttons close it; drawn in the screen's theme.
Dialog {
    id: dialog
    objectName: "prepareDialog"
    required property var home

    // Stated here: a popup does not reliably take the theme of the page it
    // is declared in (it came out light over a dark page).
    Material.theme: home.isDarkMode ? Material.Dark : Material.Light
    Material.primary: Material.Blue
    Material.accent: Material.Blue

    title: "Prepare for Typing"
    modal: true
    closePolicy: Popup.NoAutoClose
    anchors.centerIn: parent

    ColumnLayout {
        spacing: 16
        Label {
            text: "Click where you want the text to be typed."
        }
        Label {
            text: "Typing will begin in 4 seconds after you click \"Ready\""
            font.bold: true
        }
    }

    footer: Item {
        implicitHeight: actions.implicitHeight + 16
        implicitWidth: actions.implicitWidth + 16
        Row {
            id: actions
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            Button {
                objectName: "readyButton"
                text: "Ready"
                font.capitalization: Font.MixedCase // Material 2 would upper-case it
                flat: true
                highlighted: true
                onClicked: dialog.close()
            }
            Button {
                objectName: "cancelButton"
                text: "Cancel"
                font.capitalization: Font.MixedCase // Material 2 would upper-case it
                flat: true
                highlighted: true
                onClicked: {
                    dialog.close()
                    dialog.home._stopTyping()
                }
            }
        }
    }

    onClosed: dialog.home.prepareDialogClosed()
}
