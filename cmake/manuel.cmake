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

# The world's cities come from GeoNames under CC-BY-4.0, which asks for this credit.
set(villes ".TP
.I /usr/share/libtimezonemap/ui/cities15000.txt
(paquet libtimezonemap-data) : les villes du monde de 15 000 habitants et plus, avec leurs
fuseaux, lues pour la recherche des lieux par leur nom et l'heure légale ; la variable
.B KALVEN_VILLES
peut nommer une autre liste. Données de GeoNames (https://www.geonames.org/), sous licence
Creative Commons Attribution 4.0 (CC-BY-4.0).
")
set(voir_aussi "[SEE ALSO]\n.BR kalven (1),\n.BR kalven-cli (1)\n")
file(MAKE_DIRECTORY ${SORTIE})
executer(aide ${KALVEN} --help)
page(kalven "${aide}" "[NAME]
kalven \\- globe terrestre et planètes
[FILES]
.TP
.I USA01\\fR, \\fPlocat\\fR, \\fPsituat2
dans le répertoire de travail : la côte de l'Amérique du Nord, les lieux, les situations
enregistrées.
.TP
.I /usr/share/kalven/
(share/kalven/ à côté du bin/ des programmes) : les fichiers USA01 et locat d'origine, que
.B kalven-lancer
copie dans le répertoire de travail s'ils n'y sont pas encore.
${villes}${voir_aussi}")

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
  # The first line is the sub-command's usage, the rest its description and options.
  string(FIND "${aide}" "\n" fin)
  string(SUBSTRING "${aide}" 0 ${fin} ligne)
  math(EXPR fin "${fin} + 1")
  string(SUBSTRING "${aide}" ${fin} -1 reste)
  string(REGEX REPLACE "^[Uu]sage *: *" "" ligne "${ligne}")
  string(REPLACE "Options:" "Options de kalven-cli ${sc} :" reste "${reste}")
  if(syntaxes STREQUAL "")
    string(APPEND syntaxes "Usage: ${ligne}\n")
  else()
    string(APPEND syntaxes "  or:  ${ligne}\n")
  endif()
  string(APPEND details "${reste}\n")
endforeach()
page(kalven-cli
     "${syntaxes}Les calculs de Kalven sans sa fenêtre : éphémérides et images du globe.\n\n${details}"
     "[NAME]
kalven-cli \\- éphémérides et images du globe de Kalven en ligne de commande
[FILES]
${villes}${voir_aussi}")

# The launcher opens the same window: its page is kalven's.
file(WRITE ${SORTIE}/kalven-lancer.1 ".so man1/kalven.1\n")
executer(ignore gzip -9nf ${SORTIE}/kalven-lancer.1)
