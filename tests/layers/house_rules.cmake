# Rules of the house that no include shows, checked over the sources under
# ROOT: each is PATTERN@FOLDERS, a regular expression and the folders
# (separated by commas) that never hold it.
#   a notice to the output spooler: sent by manager/ alone (manager/spooler_notice.h)
#   a write of the spooler configuration file: never from the dialogs, which
#   ask manager/
set(rules
  "NotifySpooler\\(@app,ui,wizard,check,transfer,net,registry,config,driver"
  "WriteProfile|DeleteProfile|ProfileUpdate|WriteBatch|InitializeSpoolerFile|ClearReadOnly|(^|[^A-Za-z_])(AddDevice|WriteDevice|RemoveDevice|SetDefault|MarkShared|OfferComputerRemoval|WriteDeviceCommSettings|WriteChangedDeviceCommSettings)\\(@ui")
set(broken)
foreach(rule ${rules})
  string(FIND "${rule}" "@" at REVERSE)
  string(SUBSTRING "${rule}" 0 ${at} pattern)
  math(EXPR at "${at} + 1")
  string(SUBSTRING "${rule}" ${at} -1 folders)
  string(REPLACE "," ";" folders "${folders}")
  foreach(folder ${folders})
    file(GLOB_RECURSE sources ${ROOT}/${folder}/*.cpp ${ROOT}/${folder}/*.h)
    foreach(source ${sources})
      file(STRINGS ${source} hits REGEX "${pattern}")
      if(hits)
        file(RELATIVE_PATH rel ${ROOT} ${source})
        list(APPEND broken "${rel}: ${hits}")
      endif()
    endforeach()
  endforeach()
endforeach()
if(broken)
  string(REPLACE ";" "\n" broken "${broken}")
  message(FATAL_ERROR "against the house's rules:\n${broken}")
endif()
