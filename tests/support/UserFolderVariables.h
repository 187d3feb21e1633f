#pragma once

// The environment variables that name the user's configuration and data folders, which each test
// process points at folders of its own.
#ifdef _WIN32
inline constexpr char kConfigHomeVariable[] = "APPDATA";
inline constexpr char kDataHomeVariable[] = "APPDATA";
#else
inline constexpr char kConfigHomeVariable[] = "XDG_CONFIG_HOME";
inline constexpr char kDataHomeVariable[] = "XDG_DATA_HOME";
#endif
