import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// _buildFormatButton: an icon button for one emphasis or alignment. All six
// share one tooltip; the icon is blue while the button is active.
ToolButton {
    id: button
    property string iconName
    property bool active: false
    readonly property string tip: "Toggle formatting"
    readonly property color iconColor: active ? Material.color(Material.Blue) : Material.foreground

    focusPolicy: Qt.TabFocus
    contentItem: MaterialIcon {
        name: button.iconName
        color: button.iconColor
    }

    ToolTip.text: tip
    ToolTip.visible: hovered
    ToolTip.delay: 500
}
