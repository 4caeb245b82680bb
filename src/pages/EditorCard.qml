import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts

// The card with "Clean Text Formatting" and the editor.
Rectangle {
    id: card
    required property var home
    readonly property color cardColor: Material.dialogColor

    color: cardColor
    radius: 4
    border.width: 1
    border.color: Material.dividerColor

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 2
        spacing: 0

        Button {
            objectName: "cleanButton"
            Layout.alignment: Qt.AlignRight
            flat: true
            padding: 6
            topInset: 2
            bottomInset: 2
            contentItem: Row {
                spacing: 6
                MaterialIcon {
                    name: "cleaning_services"
                    size: 16
                    color: card.Material.accentColor
                    anchors.verticalCenter: parent.verticalCenter
                }
                Label {
                    text: "Clean Text Formatting"
                    font.pixelSize: 13
                    font.weight: Font.Medium
                    color: card.Material.accentColor
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
            onClicked: card.home.cleanTextFormatting()
        }

        ScrollView {
            id: scroll
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true

            TextArea {
                id: editor
                objectName: "editor"
                readonly property var controller: card.home.textController

                placeholderText: "Type or paste your text here..."
                wrapMode: TextArea.Wrap
                textFormat: TextEdit.PlainText
                selectByMouse: true
                persistentSelection: true
                padding: 16
                background: Rectangle { color: card.cardColor }

                font.family: card.home.fontFamily
                font.pixelSize: card.home.fontSize
                font.bold: card.home.isBold
                font.italic: card.home.isItalic
                font.underline: card.home.isUnderline
                font.letterSpacing: 0
                // Shaping Latin text only adds kerning and ligatures, and it
                // dominates laying out a pasted book.
                font.preferShaping: false
                horizontalAlignment: card.home.textAlign

                Component.onCompleted: controller.attachDocument(textDocument)
                onActiveFocusChanged: if (controller) card.home.focusNode.hasFocus = activeFocus
                onSelectionStartChanged: if (controller) controller.reportSelection(selectionStart, selectionEnd)
                onSelectionEndChanged: if (controller) controller.reportSelection(selectionStart, selectionEnd)
                onCursorPositionChanged: if (controller) controller.reportSelection(selectionStart, selectionEnd)

                Connections {
                    target: editor.controller
                    function onSelectionRequested(start, end) {
                        Qt.inputMethod.reset()
                        editor.select(start, end)
                    }
                }

                MouseArea {
                    anchors.fill: parent
                    acceptedButtons: Qt.RightButton
                    cursorShape: Qt.IBeamCursor
                    onPressed: function(mouse) {
                        editor.forceActiveFocus()
                        contextMenu.popup()
                    }
                }

                Menu {
                    id: contextMenu
                    objectName: "editorMenu"
                    // Popups take the window's theme in Qt 6.4 unless told otherwise.
                    Material.theme: card.Material.theme
                    MenuItem { text: "Undo"; enabled: editor.canUndo; onTriggered: editor.undo() }
                    MenuItem { text: "Redo"; enabled: editor.canRedo; onTriggered: editor.redo() }
                    MenuSeparator { }
                    MenuItem { text: "Cut"; enabled: editor.selectedText.length > 0; onTriggered: editor.cut() }
                    MenuItem { text: "Copy"; enabled: editor.selectedText.length > 0; onTriggered: editor.copy() }
                    MenuItem { text: "Paste"; enabled: editor.canPaste; onTriggered: editor.paste() }
                    MenuSeparator { }
                    MenuItem { text: "Select All"; enabled: editor.length > 0; onTriggered: editor.selectAll() }
                }
            }
        }
    }
}
