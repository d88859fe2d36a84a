# The include rules of the layers (docs/ARCHITECTURE.md), checked on every source file: a file
# of a folder includes the project's headers of the folders it may use only, and the folders
# below the window include no Qt header they may not have. Run as a test:
#   cmake -DRACINE=<source dir> -P inclusions.cmake
# Fails, naming each file and include, on the first forbidden one of each file.

# folder | project folders it may include | Qt: none, Core only, Gui (no Widgets), or all
set(regles
  "astro|astro|aucun"
  "store|astro store|aucun"
  "monde|astro store monde|coeur"
  "render|astro render|gui"
  "vue|astro store render vue|gui"
  "ui|astro store monde render vue ui data|tout")
# kalven-cli and its libraries link the refresh, never the window.
set(cli_permis astro store monde render vue app)

set(fautes "")
function(verifier fichier permis qt)
  file(STRINGS ${fichier} lignes REGEX "^[ \t]*#[ \t]*include")
  foreach(ligne ${lignes})
    if(ligne MATCHES "#[ \t]*include[ \t]*\"([a-z_]+)/")
      list(FIND permis ${CMAKE_MATCH_1} rang)
      if(rang EQUAL -1)
        list(APPEND fautes "${fichier}: ${ligne}")
      endif()
    elseif(ligne MATCHES "#[ \t]*include[ \t]*<(Q[A-Za-z]*)")
      set(entete ${CMAKE_MATCH_1})
      if(qt STREQUAL "aucun")
        list(APPEND fautes "${fichier}: ${ligne}")
      elseif(qt STREQUAL "coeur" AND entete MATCHES
             "^(QImage|QPainter|QColor|QFont|QFontMetrics|QFontMetricsF|QGuiApplication|QPen|QBrush|QPixmap|QIcon|QScreen|QtGui)$")
        list(APPEND fautes "${fichier}: ${ligne}")
      elseif((qt STREQUAL "gui" OR qt STREQUAL "coeur") AND entete MATCHES
             "^(QApplication|QWidget|QCheckBox|QLabel|QLineEdit|QListWidget|QPushButton|QScrollBar|QMessageBox|QInputDialog|QDialog|QtWidgets|QMainWindow|QAbstractButton|QFrame|QClipboard)$")
        list(APPEND fautes "${fichier}: ${ligne}")
      endif()
    endif()
  endforeach()
  set(fautes ${fautes} PARENT_SCOPE)
endfunction()

foreach(regle ${regles})
  string(REPLACE "|" ";" champs "${regle}")
  list(GET champs 0 dossier)
  list(GET champs 1 permis)
  list(GET champs 2 qt)
  string(REPLACE " " ";" permis "${permis}")
  file(GLOB sources ${RACINE}/${dossier}/*.h ${RACINE}/${dossier}/*.cpp)
  foreach(fichier ${sources})
    verifier(${fichier} "${permis}" ${qt})
  endforeach()
endforeach()
file(GLOB cli ${RACINE}/app/cli*.h ${RACINE}/app/cli*.cpp ${RACINE}/app/kalven_cli.cpp
     ${RACINE}/app/sortie_*.h ${RACINE}/app/sortie_*.cpp)
foreach(fichier ${cli})
  verifier(${fichier} "${cli_permis}" tout)
endforeach()

if(fautes)
  list(JOIN fautes "\n  " texte)
  message(FATAL_ERROR "include rules broken:\n  ${texte}")
endif()
