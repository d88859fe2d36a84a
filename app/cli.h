// Sub-commands of kalven-cli. Each takes its own name followed by its options (the name plays
// the part of the program name for the option parser) and returns the exit status: 0 on
// success, 2 for a malformed or unknown argument.
#pragma once

#include <QStringList>

int commandeEphem(QStringList args);
int commandeRender(QStringList args);
int commandeLieu(QStringList args);
int commandeEclipses(QStringList args);
int commandeAlmanach(QStringList args);
