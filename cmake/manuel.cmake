# Writes the man pages of kalven and kalven-cli, gzipped, from the programs' own --help and
# --version by help2man, so that the pages say what the programs say. kalven-cli's page holds
# the help of every sub-command its usage line names. Run as
#   cmake -DHELP2MAN=… -DKALVEN=… -DKALVEN_CLI=… -DVERSION=… -DSORTIE=dir -P manuel.cmake
cmake_minimum_required(VERSION 3.25)

function(executer sortie)
  execute_process(COMMAND ${ARGN} OUTPUT_VARIABLE texte RESULT_VARIABLE code
                  ERROR_VARIABLE erreurs)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "${ARGN} : code ${code}\n${erreurs}")
  endif()
  set(${sortie} "${texte}" PARENT_SCOPE)
endfunction()

# help2man, then gzip -9n (no name nor time stamp in the gzip header, so that the package is the
# same from build to build). help2man reads the help from a script that prints TEXTE, where the
# French "Usage :" is written the way help2man recognises a usage line; the NAME section and any
# other sections come from an include file, which help2man reads in the locale's encoding (its
# --name argument would not be).
function(page programme texte sections)
  string(REGEX REPLACE "(^|\n)Usage :" "\\1Usage:" texte "${texte}")
  file(WRITE ${SORTIE}/${programme}.aide "${texte}")
  file(WRITE ${SORTIE}/${programme}.sh "#!/bin/sh\nexec cat '${SORTIE}/${programme}.aide'\n")
  file(CHMOD ${SORTIE}/${programme}.sh PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
       GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  file(WRITE ${SORTIE}/${programme}.h2m "${sections}")
  set(page ${SORTIE}/${programme}.1)
  executer(ignore ${HELP2MAN} --locale=C.UTF-8 --no-info "--version-string=${programme} ${VERSION}"
           --include=${SORTIE}/${programme}.h2m --output=${page} ${SORTIE}/${programme}.sh)
  executer(ignore gzip -9nf ${page})
endfunction()

# The sections that --help does not hold (the window's controls, the files, the environment,
# examples, see also) are in the include files beside this script.
file(MAKE_DIRECTORY ${SORTIE})
executer(aide ${KALVEN} --help)
file(READ ${CMAKE_CURRENT_LIST_DIR}/manuel/kalven.h2m sections)
page(kalven "${aide}" "${sections}")

# kalven-cli answers --help with a one-line usage; each sub-command has its own --help. The page
# is made from their texts, joined, as if the program printed them all.
executer(usage ${KALVEN_CLI} --help)
if(NOT usage MATCHES "kalven-cli ([a-z|]+)")
  message(FATAL_ERROR "kalven-cli --help ne nomme pas ses sous-commandes : ${usage}")
endif()
string(REPLACE "|" ";" sous_commandes "${CMAKE_MATCH_1}")
set(syntaxes "")
set(details "")
foreach(sc IN LISTS sous_commandes)
  executer(aide ${KALVEN_CLI} ${sc} --help)
  # The first lines are the sub-command's usages, the first after "Usage :", the others indented
  # under it; the rest is its description and options.
  string(REGEX MATCH "^[Uu]sage *: *[^\n]*(\n[ \t]+kalven-cli [^\n]*)*" usages "${aide}")
  string(LENGTH "${usages}" fin)
  string(SUBSTRING "${aide}" ${fin} -1 reste)
  string(REGEX REPLACE "^\n" "" reste "${reste}")
  string(REGEX REPLACE "^[Uu]sage *: *" "" usages "${usages}")
  string(REPLACE "Options:" "Options de kalven-cli ${sc} :" reste "${reste}")
  string(REPLACE "\n" ";" lignes "${usages}")
  foreach(ligne IN LISTS lignes)
    string(STRIP "${ligne}" ligne)
    if(syntaxes STREQUAL "")
      string(APPEND syntaxes "Usage: ${ligne}\n")
    else()
      string(APPEND syntaxes "  or:  ${ligne}\n")
    endif()
  endforeach()
  string(APPEND details "${reste}\n")
endforeach()
file(READ ${CMAKE_CURRENT_LIST_DIR}/manuel/kalven-cli.h2m sections)
page(kalven-cli
     "${syntaxes}Les calculs de Kalven sans sa fenêtre : éphémérides et images du globe.\n\n${details}"
     "${sections}")

# The launcher opens the same window: its page is kalven's.
file(WRITE ${SORTIE}/kalven-lancer.1 ".so man1/kalven.1\n")
executer(ignore gzip -9nf ${SORTIE}/kalven-lancer.1)
