// The picture sub-command, not yet written.
#include "app/cli.h"

#include <cstdio>

int commandeRender(QStringList) {
    std::fputs("kalven-cli render : pas encore disponible\n", stderr);
    return 2;
}
