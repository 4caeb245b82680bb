#pragma once

namespace tavrik::win {

// HKCU\...\Themes\Personalize AppsUseLightTheme: 0 means dark. Light when
// the value is missing or unreadable.
bool appsUseDarkTheme();

} // namespace tavrik::win
