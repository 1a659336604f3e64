#pragma once
// Where the program, the module and the data they ship lie relative to each
// other. An installed tree is <prefix>/<bindir>/outrig,
// <prefix>/<libdir>/liboutrig.so.N and <prefix>/<datadir>/outrig/ (the
// folders relative to the prefix come from the build); the build tree has
// app/outrig and ui/liboutrig.so side by side under its root, with the data it
// makes in share/outrig/. Everything is found from a file's own path, so an
// installation works wherever it was put or unpacked.

#include <string>
#include <string_view>

namespace outrig::platform {

// Each function gives "" for a path that is not absolute or has no folder
// above its own.

// The module the program `program` runs: the installed module for an
// installed program, ui/liboutrig.so for one in the build tree.
std::string ModuleFileForProgram(const std::string& program);

// The folder of the plugins (plugins.h) that the program `program` loads:
// <libdir>/outrig of an installed program, plugins/ of the build tree.
std::string PluginFolderForProgram(const std::string& program);

// The data folder (<root>/<datadir>/outrig) of the program or module `file`
// lying in `installDir` when installed.
std::string DataFolderOf(const std::string& file, std::string_view installDir);

// The message catalogues' folder (<root>/<localedir>, share/locale) of the
// program or module `file` lying in `installDir` when installed.
std::string LocaleFolderOf(const std::string& file, std::string_view installDir);

// <root>/<datadir> of the module `module`: the machine-wide folder whose
// Vantrel/ holds the default copies of profiles.
std::string ShareFolderOfModule(const std::string& module);

// The driver folder of engravers for the module `module`. A module installed
// in the library folder keeps its engraver drivers with its data
// (<datadir>/outrig/Engrave/Drivers), since architecture-independent files do
// not belong in the library folder; a module anywhere else (a suite's own
// folder, the build tree) has them beside itself in Engrave/Drivers.
std::string EngraveDriversFolderOfModule(const std::string& module);

}  // namespace outrig::platform
