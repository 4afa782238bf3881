#pragma once
#include <CLI/CLI.hpp>
#include <iosfwd>
#include <optional>
#include <string>

// The player's tools for the save file:
//   quillfire save show   [--data-dir DIR]        prints the player data as readable JSON
//   quillfire save export FILE [--data-dir DIR]   writes the cloud-copy JSON form to FILE, which
//                                                 must be a regular file or new (a link, device,
//                                                 pipe or folder there is refused, left as it is)
//   quillfire save import FILE [--data-dir DIR]   adopts such a file, with the same checks as a
//                                                 cloud copy; on bad input nothing changes, and
//                                                 it is refused while the game runs on DIR
// --data-dir sets the persistent data directory (the save file lies beside it, its name
// appended to the directory's path).
//
// show and export only look: a damaged save (one that does not decode, or holds what an import
// would refuse) is reported with exit code 1, and no file is moved, restored or written; the
// game's own next start sets it aside and loads the backup.
//
// AddSaveCommands registers the commands; they run from the parse callbacks. After parsing,
// SaveCommandExitCode() gives the exit code of the save command that ran, or none when the
// command line asked for no save command (the game then starts as usual).
void AddSaveCommands(CLI::App& app, std::ostream& out, std::ostream& err);
void AddSaveCommands(CLI::App& app);
std::optional<int> SaveCommandExitCode();

// The commands themselves, on the current persistent data directory. Return the exit code.
int RunSaveShow(std::ostream& out, std::ostream& err);
int RunSaveExport(const std::string& file, std::ostream& out, std::ostream& err);
int RunSaveImport(const std::string& file, std::ostream& out, std::ostream& err);
