#pragma once
// Settings of the product: its name and version as the user meets them, who makes it and
// where to find it and its author.

// The application's title and the main window's caption when no picture is on the screen.
inline constexpr char KProgramTitle[] = "Korvane Win32 ver 1.3";
inline constexpr char KMakerName[] = "Quennix Software";
// The maker's web page, shown below the maker's name and opened by a double-click on it.
inline constexpr char KMakerAddress[] = "https://korvane.example";
// Where the author meets the users online.
inline constexpr char KAuthorMeetingPlace[] = "the #korvane channel on irc.korvane.example";
