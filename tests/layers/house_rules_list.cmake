# The rules of the house that no include shows, each as
# PATTERN@FOLDERS@SAMPLE: a regular expression, the folders (separated by
# commas) that never hold it, and a line that breaks it (planted by
# planted_rules.cmake to show that the rule sees it).
#   a notice to the output spooler: sent by manager/ alone (manager/spooler_notice.h);
#   each notice (TellSpooler...) is sent by the operation that ends (the add,
#   the connect, the properties confirmed, the import, the repairs, the
#   device manager's Close), never by the commands or the dialogs; the
#   messages to the user (TellPlanRefusal, TellConnectOutcome, Tell) are no
#   notices and are not held by it; the device manager's Close
#   (CloseManager) is the dialog's alone, a command's operation tells the
#   spooler itself
#   a write of the spooler configuration file (or any profile): from manager/
#   and the layers below it only, never from the dialogs, the program's
#   commands, the troubleshooter or the export and import, which ask manager/;
#   the same for a write through a profile file object
#   the selected profile (SelectSecondProfile and the reads of the selection):
#   the adapter in config/ that the entry points and the suite's core library
#   share; every other folder is handed the file it works on (ProfileFile)
set(house_rules
  "NotifySpooler\\(@app,ui,wizard,check,transfer,net,registry,config,driver@  platform::NotifySpooler(4)"
  "TellSpooler[A-Za-z]*\\(@app,ui,wizard,check,transfer,net,registry,config,driver@  manager::TellSpoolerChanges(*registry);"
  "CloseManager\\(@app,wizard,check,transfer@  manager::CloseManager(*registry);"
  "WriteProfile|DeleteProfile|ProfileUpdate|WriteBatch|InitializeSpoolerFile|ClearReadOnly|(^|[^A-Za-z_])(AddDevice|WriteDevice|RemoveDevice|SetDefault|MarkShared|OfferComputerRemoval|WriteDeviceCommSettings|WriteChangedDeviceCommSettings)\\(@ui,app,check,transfer@  (void)WriteProfileText(\"General\", \"LastComputerQueue\", \"\")"
  "\\.(Write|DeleteKey|DeleteSection)\\(@ui,app,check,transfer@  (void)file.Write(\"General\", \"LastComputerQueue\", \"\");"
  "SelectSecondProfile\\(|ReadProfile(Text|Keys|Sections?|String)\\(|ReadAllProfileKeys\\(|HasProfileKey\\(@app,ui,wizard,check,transfer,net,registry,driver,manager@  SelectSecondProfile(registry.SpoolerFile);")
