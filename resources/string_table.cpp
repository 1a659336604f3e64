#include "resources/string_table.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace outrig {
namespace {

struct StringEntry {
  int id;
  const char* text;
};

// The module's string table, sorted by id. Texts are the system's own,
// spelling included: users and peers know them as they stand.
constexpr StringEntry kStrings[] = {
    {4, "None"},
    {5, "Odd"},
    {6, "Even"},
    {7, "9600"},
    {8, "14400"},
    {9, "19200"},
    {10, "38400"},
    {11, "57600"},
    {12, "115200"},
    {13, "Device named %s already exists. Please type another name."},
    {14, "Queue Name"},
    {15, "%s \nFolder doesn't exist. Do you want to create it?"},
    {16, "Queue Folder"},
    {21, "Please define a queue folder."},
    {28, "Please define a share name."},
    {29, "Device already shared as %s."},
    {33, "Choose Folder"},
    {34, "The name %s  is already used. Please enter a defferent name"},
    {38, "Failed to create folder: %s.\nCheck protection and free disk space."},
    {40, "Default Printer:"},
    {41, "This wizard helps you install your plotter or connect to a network \nplotter.This plotter will be managed by:"},
    {44, "Queue"},
    {45, "Computer"},
    {52, "This wizard helps you install your printer or connect to a network\nprinter.This printer will be managed by:"},
    {54, "The plotter is connected to a port in my computer. All \ncommuniction settings will be done from this computer only."},
    {60, "The printer is connected to a port in my computer. All \ncommuniction settings will be done from this computer only."},
    {70, "Connect to a plotter which is attached to another computer. All \ncommuniction settings will be handled from the remote computer."},
    {71, "Connect to a printer which is attached to another computer. All \ncommuniction settings will be handled from the remote computer."},
    {74, "\nPlease assign a name to this plotter:"},
    {75, "Please assign a logical name to this printer. The logical\nname will appear in your setup dialog for printing."},
    {76, "&Plotter Name:"},
    {77, "&Queue Name:"},
    {78, "Define the location of this plotter's queue. Plotting jobs will be \nplaced in this location."},
    {79, "Define the location of this printer's queue. Printing jobs will be \nplaced in this location."},
    {80, "Plotter's Queue &Folder:"},
    {82, "Printer's Queue &Folder:"},
    {87, "&Shared Plotter"},
    {88, "&Shared Printer"},
    {94, "Are you sure you want to delete queue '%s'?"},
    {95, "Confirm Queue Delete"},
    {98, "ZEQ tovrin "},
    {100, "A file cannot contain any of the following characters:\n          %s"},
    {101, "&About Tarnwick..."},
    {102, "Entire Network"},
    {103, "Failed to access network resource: %s.\nDo you want to continue?"},
    {104, "Network Error"},
    {105, "Sharing Queue"},
    {106, "Generic Driver"},
    {107, "Error"},
    {113, "%s on %s"},
    {116, "No shared queue found in computer %s"},
    {117, "Failed to access a shared folder ZEQ on computer %s"},
    {118, "&Network Printer:"},
    {119, "Select the network printer you wish to connect to:"},
    {120, "Select the network plotter you wish to connect to:"},
    {121, "&Network Plotter:"},
    {122, "Select the network engraver you wish to connect to:"},
    {123, "&Network Engraver:"},
    {126, "Device %s already exists."},
    {127, "Failed to connect to remote server."},
    {129, "Share Folder"},
    {136, "Default Plot:"},
    {138, "Install Plotters:"},
    {139, "Install Printers:"},
    {144, "Default Engrave:"},
    {145, "Install Engravers:"},
    {146, "This wizard helps you install your Engrever or connect to a network \nEngraver.This Engrever  will be managed by:"},
    {147, "The Engraver is connected to a port in my computer. All \ncommuniction settings will be done from this computer only."},
    {148, "Connect to a Engraver which is attached to another computer. All \ncommuniction settings will be handled from the remote computer."},
    {151, "\nPlease assign a name to this Engraver:"},
    {153, "&Engraver Name:"},
    {155, "Define the location of this Engraver's queue. Engraving jobs will be \nplaced in this location."},
    {157, "Engraver's Queue &Folder:"},
    {161, "&Shared Engraver"},
    {163, "Illegal character."},
    {1241, "You Can't change the setting, this is a network computer!"},
    {1242, "You are deleting default computer, are you sure?"},
    {1243, "This is a remote computer, you can't change communication\n setting on remote computer!"},
    // Refusals of our own, for names and files the spooler configuration cannot take.
    {2001, "Device %s cannot be added: its name holds characters that the spooler configuration file cannot keep."},
    {2002, "The spooler configuration file %s could not be written."},
    // The troubleshooter's report.
    {2010, "&Check..."},
    {2011, "Check Spooler Configuration"},
    {2012, "&Fix"},
    {2013, "Check &Again"},
    {2014, "Nothing found: the spooler configuration is whole."},
    {2015, "Checking..."},
    {2016, "Close"},
    // What a failed network wait means and what to do about it.
    {2110, "Only devices whose queue is shared are listed. Share the device on that computer (the Shared box when "
           "it is added there), then connect again."},
    {2111, "No computer answers to the name %s. Check the spelling, or open Entire Network and pick the computer "
           "from the list."},
    {2112, "The computer did not answer within %s seconds. Check that it is switched on and connected to the "
           "network, then try again. A slow network may need a longer wait: %s, in milliseconds."},
    {2113, "The computer answered, but it has no ZEQ share, or no ZEQ.ini in it. Its spooler folder is shared as "
           "ZEQ when a device is added there with the Shared box ticked."},
    {2114, "The computer refused access to its ZEQ share. Put a user name and password that it accepts into %s "
           "(lines username=, password= and domain=; readable by you alone: chmod 600), then try again."},
    {2115, "The computer could not be reached: the connection was refused or has no route. Check that it is "
           "switched on and shares files, then try again."},
    {2116, "Its ZEQ.ini could not be read: the file is damaged or too large, or the connection broke. Try again; "
           "if it goes on, look at the file on that computer."},
    {2120, "Looking for computers on the network..."},
    {2121, "Connecting to %s..."},
    {2122, "No computers were found on the network. Type the computer's name above and press Connect."},
    {2123, "Stopped. The computers found so far are listed."},
    {2124, "Computers found: %s."},
    {2125, "Stopped. Nothing was added."},
    {2130, "No printers are set up on this computer. Add one in the desktop's printer settings (or with lpadmin), "
           "then press Refresh."},
    {2131, "Please choose the port the device is connected to."},
    {2132, "Please choose the folder of the marker files to nest."},
    {2133, "Please choose the folder for the nested files."},
    {2134, "The nesting time must be a whole number from 1 to 9999."},
    {2135, "The queue folder made for this device: %s"},
};

}  // namespace

const char* LoadText(int id) {
  auto it = std::lower_bound(std::begin(kStrings), std::end(kStrings), id,
                             [](const StringEntry& e, int wanted) { return e.id < wanted; });
  return (it != std::end(kStrings) && it->id == id) ? it->text : "";
}

std::string FormatText(int id, const std::string& a) {
  return FormatPattern(LoadText(id), {a});
}

std::string FormatText(int id, const std::string& a, const std::string& b) {
  return FormatPattern(LoadText(id), {a, b});
}

std::string FormatPattern(const std::string& pattern, std::initializer_list<std::string> args) {
  // Only %s and %% occur in the table; anything else is copied as it stands.
  std::string out;
  auto next = args.begin();
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '%' && i + 1 < pattern.size()) {
      if (pattern[i + 1] == 's') {
        if (next != args.end()) out += *next++;
        ++i;
        continue;
      }
      if (pattern[i + 1] == '%') {
        out += '%';
        ++i;
        continue;
      }
    }
    out += pattern[i];
  }
  return out;
}

}  // namespace outrig
