// The situation options shared by the sub-commands of kalven-cli: the instant and the place.
#pragma once

#include "astro/ephemerides.h"
#include "vue/rafraichissement.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>

#include <optional>

struct OptionsSituation {
    QCommandLineOption date, heure, lat, lon, decalage, precis;
};

// Adds --date, --time, --lat, --lon, --offset and --precis to the parser.
OptionsSituation AjouterOptionsSituation(QCommandLineParser& parser);

// The instant (as the five date boxes would hold it), the place (Phi north positive, Lambda
// west positive), the hours added and the engine. Date and time default to the current UTC instant.
// A malformed value is named in one line on standard error and gives nothing.
std::optional<kalven::EntreePasse> LireSituation(const QCommandLineParser& parser,
                                                 const OptionsSituation& options,
                                                 const char* commande);

// One line on standard error: "kalven-cli <commande> : <message>".
void ErreurCommande(const char* commande, const QString& message);

// A number finite and within `limite` of zero.
std::optional<double> LireNombre(const QString& texte, double limite);

// The window's controls at the situation read: the date boxes, the centre bars and the engine.
// The refresh starts without any animation offset, so the hours added go into the hour box,
// which gives the same instant. The layer switches keep their start-up values.
kalven::Controles ControlesDeLaSituation(const kalven::EntreePasse& lue);
