#pragma once

namespace tavrik {

// What the app and the UI tests set up the same way before any QML loads:
// the Material style (it can be chosen only once), the locale and the icon font.
void configureApplication();

} // namespace tavrik
