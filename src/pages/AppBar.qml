import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts

ToolBar {
    id: bar
    required property var home

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 4

        Label {
            text: "Tavrik"
            font.pixelSize: 20
            font.weight: Font.Medium
            color: bar.Material.foreground
            Layout.fillWidth: true
        }

        ToolButton {
            id: themeToggle
            objectName: "themeToggle"
            readonly property string iconName: bar.home.isDarkMode ? "light_mode" : "dark_mode"
            readonly property string tip: bar.home.isDarkMode ? "Switch to Light Mode" : "Switch to Dark Mode"
            contentItem: MaterialIcon { name: themeToggle.iconName; color: bar.Material.foreground }
            // Its own tooltip: the shared attached one kept its old text
            // when the theme flipped under the pointer.
            ToolTip {
                visible: themeToggle.hovered
                delay: 500
                text: themeToggle.tip
            }
            onClicked: bar.home._toggleThemeMode()
        }
    }
}
