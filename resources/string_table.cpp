#include "resources/string_table.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

// Marks a table text for translation; see kStrings.
#define OUTRIG_TEXT(context, text) text, true

namespace outrig {
namespace {

// Returns a reference, so the same call serves to read the translator and, in SetTextTranslator,
// to replace it.
TextTranslator& Translator() {
  // As a local static it is set up on the first call, so a text asked for while other static
  // objects are still being built finds a valid null here and not an uninitialized value.
  static TextTranslator translator = nullptr;
  return translator;
}

// One row of the table. The rows are filled by position, and OUTRIG_TEXT expands to two values,
// the text and true, so text and translated must stay next to each other and in this order. The
// macro's context argument is dropped when compiling.
struct StringEntry {
  // Rows must stand in ascending order of this number, because Find bisects them. A new row goes
  // in its numeric place and not simply at the end; out of order, it or its neighbours could be
  // missed, and no check here would report it.
  int id;
  const char* text;
  // A row written without OUTRIG_TEXT keeps this false and is shown the same in every language.
  // Marking such a row would let a translated word reach the configuration file or a comparison
  // with it.
  bool translated = false;
};

// The module's string table, sorted by id. Texts are the system's own,
// spelling included: users and peers know them as they stand. Texts marked
// OUTRIG_TEXT are translated for the person who reads them (lupdate collects
// them under the context StringTable); the unmarked ones are written into
// the spooler configuration file or compared with what it holds (parities,
// baud rates, the generic driver's name, the "%s on %s" label) and never are.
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
    {13, OUTRIG_TEXT("StringTable", "Device named %s already exists. Please type another name.")},
    {14, OUTRIG_TEXT("StringTable", "Queue Name")},
    {15, OUTRIG_TEXT("StringTable", "%s \nFolder doesn't exist. Do you want to create it?")},
    {16, OUTRIG_TEXT("StringTable", "Queue Folder")},
    {21, OUTRIG_TEXT("StringTable", "Please define a queue folder.")},
    {28, OUTRIG_TEXT("StringTable", "Please define a share name.")},
    {29, OUTRIG_TEXT("StringTable", "Device already shared as %s.")},
    {33, OUTRIG_TEXT("StringTable", "Choose Folder")},
    {34, OUTRIG_TEXT("StringTable", "The name %s  is already used. Please enter a defferent name")},
    {38, OUTRIG_TEXT("StringTable", "Failed to create folder: %s.\nCheck protection and free disk space.")},
    {40, OUTRIG_TEXT("StringTable", "Default Printer:")},
    {41, OUTRIG_TEXT("StringTable",
                     "This wizard helps you install your plotter or connect to a network \nplotter.This plotter will "
                     "be managed by:")},
    {44, OUTRIG_TEXT("StringTable", "Queue")},
    {45, OUTRIG_TEXT("StringTable", "Computer")},
    {52, OUTRIG_TEXT("StringTable",
                     "This wizard helps you install your printer or connect to a network\nprinter.This printer will be "
                     "managed by:")},
    {54, OUTRIG_TEXT("StringTable",
                     "The plotter is connected to a port in my computer. All \ncommuniction settings will be done from "
                     "this computer only.")},
    {60, OUTRIG_TEXT("StringTable",
                     "The printer is connected to a port in my computer. All \ncommuniction settings will be done from "
                     "this computer only.")},
    {70, OUTRIG_TEXT("StringTable",
                     "Connect to a plotter which is attached to another computer. All \ncommuniction settings will be "
                     "handled from the remote computer.")},
    {71, OUTRIG_TEXT("StringTable",
                     "Connect to a printer which is attached to another computer. All \ncommuniction settings will be "
                     "handled from the remote computer.")},
    {74, OUTRIG_TEXT("StringTable", "\nPlease assign a name to this plotter:")},
    {75, OUTRIG_TEXT("StringTable",
                     "Please assign a logical name to this printer. The logical\nname will appear in your setup dialog "
                     "for printing.")},
    {76, OUTRIG_TEXT("StringTable", "&Plotter Name:")},
    {77, OUTRIG_TEXT("StringTable", "&Queue Name:")},
    {78, OUTRIG_TEXT("StringTable",
                     "Define the location of this plotter's queue. Plotting jobs will be \nplaced in this location.")},
    {79, OUTRIG_TEXT("StringTable",
                     "Define the location of this printer's queue. Printing jobs will be \nplaced in this location.")},
    {80, OUTRIG_TEXT("StringTable", "Plotter's Queue &Folder:")},
    {82, OUTRIG_TEXT("StringTable", "Printer's Queue &Folder:")},
    {87, OUTRIG_TEXT("StringTable", "&Shared Plotter")},
    {88, OUTRIG_TEXT("StringTable", "&Shared Printer")},
    {94, OUTRIG_TEXT("StringTable", "Are you sure you want to delete queue '%s'?")},
    {95, OUTRIG_TEXT("StringTable", "Confirm Queue Delete")},
    {98, OUTRIG_TEXT("StringTable", "ZEQ tovrin ")},
    {100, OUTRIG_TEXT("StringTable", "A file cannot contain any of the following characters:\n          %s")},
    {101, OUTRIG_TEXT("StringTable", "&About Tarnwick...")},
    {102, OUTRIG_TEXT("StringTable", "Entire Network")},
    {103, OUTRIG_TEXT("StringTable", "Failed to access network resource: %s.\nDo you want to continue?")},
    {104, OUTRIG_TEXT("StringTable", "Network Error")},
    {105, OUTRIG_TEXT("StringTable", "Sharing Queue")},
    {106, "Generic Driver"},
    {107, OUTRIG_TEXT("StringTable", "Error")},
    {113, "%s on %s"},
    {116, OUTRIG_TEXT("StringTable", "No shared queue found in computer %s")},
    {117, OUTRIG_TEXT("StringTable", "Failed to access a shared folder ZEQ on computer %s")},
    {118, OUTRIG_TEXT("StringTable", "&Network Printer:")},
    {119, OUTRIG_TEXT("StringTable", "Select the network printer you wish to connect to:")},
    {120, OUTRIG_TEXT("StringTable", "Select the network plotter you wish to connect to:")},
    {121, OUTRIG_TEXT("StringTable", "&Network Plotter:")},
    {122, OUTRIG_TEXT("StringTable", "Select the network engraver you wish to connect to:")},
    {123, OUTRIG_TEXT("StringTable", "&Network Engraver:")},
    {126, OUTRIG_TEXT("StringTable", "Device %s already exists.")},
    {127, OUTRIG_TEXT("StringTable", "Failed to connect to remote server.")},
    {129, OUTRIG_TEXT("StringTable", "Share Folder")},
    {136, OUTRIG_TEXT("StringTable", "Default Plot:")},
    {138, OUTRIG_TEXT("StringTable", "Install Plotters:")},
    {139, OUTRIG_TEXT("StringTable", "Install Printers:")},
    {144, OUTRIG_TEXT("StringTable", "Default Engrave:")},
    {145, OUTRIG_TEXT("StringTable", "Install Engravers:")},
    {146, OUTRIG_TEXT("StringTable",
                      "This wizard helps you install your Engrever or connect to a network \nEngraver.This Engrever  "
                      "will be managed by:")},
    {147, OUTRIG_TEXT("StringTable",
                      "The Engraver is connected to a port in my computer. All \ncommuniction settings will be done "
                      "from this computer only.")},
    {148, OUTRIG_TEXT("StringTable",
                      "Connect to a Engraver which is attached to another computer. All \ncommuniction settings will "
                      "be handled from the remote computer.")},
    {151, OUTRIG_TEXT("StringTable", "\nPlease assign a name to this Engraver:")},
    {153, OUTRIG_TEXT("StringTable", "&Engraver Name:")},
    {155,
     OUTRIG_TEXT("StringTable",
                 "Define the location of this Engraver's queue. Engraving jobs will be \nplaced in this location.")},
    {157, OUTRIG_TEXT("StringTable", "Engraver's Queue &Folder:")},
    {161, OUTRIG_TEXT("StringTable", "&Shared Engraver")},
    {163, OUTRIG_TEXT("StringTable", "Illegal character.")},
    {1241, OUTRIG_TEXT("StringTable", "You Can't change the setting, this is a network computer!")},
    {1242, OUTRIG_TEXT("StringTable", "You are deleting default computer, are you sure?")},
    {1243, OUTRIG_TEXT("StringTable",
                       "This is a remote computer, you can't change communication\n setting on remote computer!")},
    {2007, OUTRIG_TEXT("StringTable", "The %s '%s' is not accepted: it must be %s.")},
    {2008, OUTRIG_TEXT("StringTable", "TCP/IP address")},
    {2009, OUTRIG_TEXT("StringTable", "TCP/IP port")},
    // The troubleshooter's report.
    {2010, OUTRIG_TEXT("StringTable", "Chec&k...")},
    {2011, OUTRIG_TEXT("StringTable", "Check Spooler Configuration")},
    {2012, OUTRIG_TEXT("StringTable", "&Fix")},
    {2013, OUTRIG_TEXT("StringTable", "Check &Again")},
    {2014, OUTRIG_TEXT("StringTable", "Nothing found: the spooler configuration is whole.")},
    {2015, OUTRIG_TEXT("StringTable", "Checking...")},
    {2016, OUTRIG_TEXT("StringTable", "Close")},
    // What a failed network wait means and what to do about it.
    {2110, OUTRIG_TEXT("StringTable",
                       "Only devices whose queue is shared are listed. Share the device on that computer (the Shared "
                       "box when it is added there), then connect again.")},
    {2111, OUTRIG_TEXT("StringTable",
                       "No computer answers to the name %s. Check the spelling, or open Entire Network and pick the "
                       "computer from the list.")},
    {2112, OUTRIG_TEXT("StringTable",
                       "The computer did not answer within %s seconds. Check that it is switched on and connected to "
                       "the network, then try again. A slow network may need a longer wait: %s, in milliseconds.")},
    {2113, OUTRIG_TEXT("StringTable",
                       "The computer answered, but it has no ZEQ share, or no ZEQ.ini in it. Its spooler folder is "
                       "shared as ZEQ when a device is added there with the Shared box ticked.")},
    {2114,
     OUTRIG_TEXT("StringTable",
                 "The computer refused access to its ZEQ share. Put a user name and password that it accepts into %s "
                 "(lines username=, password= and domain=; readable by you alone: chmod 600), then try again.")},
    {2115, OUTRIG_TEXT("StringTable",
                       "The computer could not be reached: the connection was refused or has no route. Check that it "
                       "is switched on and shares files, then try again.")},
    {2116, OUTRIG_TEXT("StringTable",
                       "Its ZEQ.ini could not be read: the file is damaged or too large, or the connection broke. Try "
                       "again; if it goes on, look at the file on that computer.")},
    {2120, OUTRIG_TEXT("StringTable", "Looking for computers on the network...")},
    {2121, OUTRIG_TEXT("StringTable", "Connecting to %s...")},
    {2122, OUTRIG_TEXT("StringTable",
                       "No computers were found on the network. Type the computer's name above and press Connect.")},
    {2123, OUTRIG_TEXT("StringTable", "Stopped. The computers found so far are listed.")},
    {2124, OUTRIG_TEXT("StringTable", "Computers found: %s.")},
    {2125, OUTRIG_TEXT("StringTable", "Stopped. Nothing was added.")},
    {2126, OUTRIG_TEXT("StringTable", "%s is not listed: %s")},
    {2130, OUTRIG_TEXT("StringTable",
                       "No printers are set up on this computer. Add one in the desktop's printer settings (or with "
                       "lpadmin), then press Refresh.")},
    {2131, OUTRIG_TEXT("StringTable", "Please choose the port the device is connected to.")},
    {2132, OUTRIG_TEXT("StringTable", "Please choose the folder of the marker files to nest.")},
    {2133, OUTRIG_TEXT("StringTable", "Please choose the folder for the nested files.")},
    {2134, OUTRIG_TEXT("StringTable", "The nesting time must be a whole number from 1 to 9999.")},
    {2135, OUTRIG_TEXT("StringTable", "The queue folder made for this device: %s")},
    // A stored value that no list offers now, shown as it is.
    {2161, OUTRIG_TEXT("StringTable", "%s (not present now)")},
    {2162, OUTRIG_TEXT("StringTable", "%s (the nesting job's computer)")},
};

// Gives the row with exactly this number, or nullptr. The numbers have gaps, so a miss is an
// ordinary result that both callers handle.
const StringEntry* Find(int id) {
  // Finds the first row whose number is not below the wanted one, which need not be a match: for
  // 17 it stops at row 21, since the table goes from 16 to 21.
  auto it = std::lower_bound(std::begin(kStrings), std::end(kStrings), id,
                             [](const StringEntry& e, int wanted) { return e.id < wanted; });
  // The end test has to come first: a number above the last row, such as 3000, leaves the iterator
  // past the table, where there is no id to read. The equality test then turns away a neighbour
  // such as 21 for 17.
  return (it != std::end(kStrings) && it->id == id) ? &*it : nullptr;
}

}  // namespace

// The stored text without translation, even for a marked row; this is the call for words that go
// into the configuration file or are compared with it. The pointer is to a string literal, so it
// stays valid for the whole run and must not be freed.
const char* LoadText(int id) {
  const StringEntry* entry = Find(id);
  // An unknown number gives an empty string and not a null pointer, so the result can go straight
  // into a std::string.
  return entry ? entry->text : "";
}

std::string ShownText(int id) {
  const StringEntry* entry = Find(id);
  if (!entry) return {};
  return entry->translated ? ShownTableText(entry->text) : std::string(entry->text);
}

std::string ShownTableText(const char* tableText) {
  return Translator() ? Translator()(tableText) : std::string(tableText);
}

// Replaces the translator for later calls; strings already handed out keep their old wording.
// Passing nullptr goes back to the table's own texts.
void SetTextTranslator(TextTranslator translator) { Translator() = translator; }

std::string FormatText(int id, const std::string& a) { return FormatPattern(ShownText(id), {a}); }

// For texts with two placeholders, filled from left to right: 2006 with "Q1" and "disk full" gives
// "The settings of Q1 were not saved: disk full." A translation must keep that order, since %s
// carries no position.
std::string FormatText(int id, const std::string& a, const std::string& b) {
  return FormatPattern(ShownText(id), {a, b});
}

// Copies the pattern and replaces each %s with the next argument. It takes any pattern, not just
// table texts: the computer removal question in registry/save.cpp passes its own, with the name
// given twice because it has two placeholders.
std::string FormatPattern(const std::string& pattern, std::initializer_list<std::string> args) {
  // Only %s and %% occur in the table; anything else is copied as it stands.
  std::string out;
  // Moves on by one with each %s filled. Arguments left over at the end are ignored.
  auto next = args.begin();
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    // A '%' as the last character has nothing after it to look at, so it skips this block and is
    // copied like any other character.
    if (pattern[i] == '%' && i + 1 < pattern.size()) {
      if (pattern[i + 1] == 's') {
        // With the arguments used up, a further %s leaves nothing in the result: "%s on %s" with
        // only "Q1" gives "Q1 on ". An argument goes straight to the output and is not scanned
        // again, so a queue name that itself contains %s appears as typed.
        if (next != args.end()) out += *next++;
        // Steps over the 's'; the loop's own step then passes to the character after it. Without
        // this the 's' would be copied behind the argument.
        ++i;
        continue;
      }
      // Taking both signs at once keeps the second from starting a placeholder: "%%s" becomes the
      // two characters "%s" and uses no argument.
      if (pattern[i + 1] == '%') {
        out += '%';
        ++i;
        continue;
      }
    }
    // Also reached by a '%' before some other letter: "%d" is copied in two rounds, first the sign
    // and then the 'd', and uses no argument.
    out += pattern[i];
  }
  return out;
}

}  // namespace outrig
