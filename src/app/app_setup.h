#pragma once

class QQmlApplicationEngine;

namespace tavrik {

// What the app and the UI tests set up the same way before any QML loads:
// the Material style (it can be chosen only once), the locale and the icon font.
void configureApplication();

// Loads the application frame into the engine; false when it failed to load.
bool loadApplicationFrame(QQmlApplicationEngine &engine);

// The start-up once the application object exists: the settings above, the
// text services (not awaited), then the frame. False when the frame failed.
bool startApplication(QQmlApplicationEngine &engine);

} // namespace tavrik
