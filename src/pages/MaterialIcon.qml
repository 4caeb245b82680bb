import QtQuick

// One glyph of the bundled Material Icons font, by name.
Text {
    id: icon
    property string name
    property real size: 24

    readonly property var codepoints: ({
        "light_mode": 0xe518, "dark_mode": 0xe51c, "cleaning_services": 0xf0ff,
        "upload_file": 0xe9fc, "clear_all": 0xe0b8,
        "format_bold": 0xe238, "format_italic": 0xe23f, "format_underlined": 0xe249,
        "format_align_left": 0xe236, "format_align_center": 0xe234, "format_align_right": 0xe237,
        "speed": 0xe9e4, "keyboard": 0xe312,
        "play_arrow": 0xe037, "hourglass_empty": 0xe88b, "stop": 0xe047
    })

    text: codepoints[name] !== undefined ? String.fromCharCode(codepoints[name]) : ""
    font.family: "Material Icons"
    font.pixelSize: size
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
}
