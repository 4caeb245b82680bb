import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavrik

// The only screen. Drawn in the theme of its own flag, whatever the frame shows.
Page {
    id: page
    readonly property HomePageState homeState: home

    HomePageState { id: home }

    Material.theme: home.isDarkMode ? Material.Dark : Material.Light
    Material.primary: Material.Blue
    Material.accent: Material.Blue

    header: AppBar { home: home }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        ToolbarStrip {
            home: home
            Layout.fillWidth: true
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.margins: 16
            spacing: 16

            SpeedCard {
                home: home
                Layout.fillWidth: true
            }

            EditorCard {
                home: home
                Layout.fillWidth: true
                Layout.fillHeight: true
            }

            ActionRow {
                home: home
                Layout.fillWidth: true
            }
        }
    }

    // Popups take the window's theme in Qt 6.4 unless told otherwise.
    Notice {
        id: notice
        Material.theme: page.Material.theme
    }

    PrepareDialog {
        id: prepareDialog
        home: home
    }

    Connections {
        target: home
        function onPrepareDialogRequested() { prepareDialog.open() }
        function onNoticeRequested(text) { notice.show(text) }
    }
}
