# Checks that no object the extended test build takes from the normal libraries read the kind
# table or the screen list when it was compiled (its dependency file lists what it read): such an
# object would bring the normal table into the build with the added kind. A file that starts to
# include one of them is moved to the compiled side when cmake runs again.
# cmake -DDEPFILES=<file listing the dependency files> "-DINPUTS=<header>;<header>" -P this
file(STRINGS ${DEPFILES} depfiles)
list(LENGTH depfiles count)
set(bad)
foreach(d IN LISTS depfiles)
  if(NOT EXISTS ${d})
    message(FATAL_ERROR "no dependency file ${d}: build first")
  endif()
  file(READ ${d} text)
  foreach(input IN LISTS INPUTS)
    string(FIND "${text}" "${input}" at)
    if(NOT at EQUAL -1)
      list(APPEND bad "${d} reads ${input}")
    endif()
  endforeach()
endforeach()
if(bad)
  list(JOIN bad "\n  " lines)
  message(FATAL_ERROR "objects reused by the extended test build were compiled with its inputs; run cmake again:\n  ${lines}")
endif()
message(STATUS "${count} reused objects read neither of ${INPUTS}")
