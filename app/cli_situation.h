// The situation options shared by the sub-commands of kalven-cli: the instant and the place.
#pragma once

#include "astro/ephemerides.h"
#include "monde/monde.h"
#include "vue/rafraichissement.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QJsonObject>
#include <QString>

#include <optional>

struct OptionsSituation {
    QCommandLineOption date, heure, lat, lon, decalage, precis, lieu;
};

// Adds --date, --time, --lat, --lon, --offset, --precis and --lieu to the parser.
OptionsSituation AjouterOptionsSituation(QCommandLineParser& parser);

// The instant (as the five date boxes would hold it), the place (Phi north positive, Lambda
// west positive), the hours added and the engine. Date and time default to the current UTC instant.
// A malformed value is named in one line on standard error and gives nothing. --lieu NAME puts
// the place at the coordinates of the city of the world's list the name finds, handed back in
// `ville` when asked for; an unknown name, or no list, is an error.
std::optional<kalven::EntreePasse> LireSituation(const QCommandLineParser& parser,
                                                 const OptionsSituation& options,
                                                 const char* commande,
                                                 std::optional<kalven::Ville>* ville = nullptr);

// A city and its legal time at an instant, as the JSON outputs write it: Nom, Pays, Latitude,
// Longitude (east positive), Zone, HeureLegale ("A-MM-JJ HH:MM"), Abreviation, DecalageUTC
// (seconds).
QJsonObject LieuJson(const kalven::Ville& ville, std::int64_t secondesUT);

// The instant of a situation read (date, time and hours added), in seconds since the epoch, UT.
std::int64_t SecondesDeLaSituation(const kalven::EntreePasse& lue);

// One line on standard error: "kalven-cli <commande> : <message>".
void ErreurCommande(const char* commande, const QString& message);

// Parses the arguments of a sub-command and answers --help. An unknown option or a missing value
// is named in one line on standard error and gives 2; --help writes the help, its first line
// `usage` instead of Qt's, and gives 0; nothing when the command goes on.
std::optional<int> LireArguments(QCommandLineParser& parser, const QStringList& args,
                                 const QCommandLineOption& aide, const char* commande,
                                 const QString& usage);

// A number finite and within `limite` of zero.
std::optional<double> LireNombre(const QString& texte, double limite);

// The window's controls at the situation read: the date boxes, the centre bars and the engine.
// The refresh starts without any animation offset, so the hours added go into the hour box,
// which gives the same instant. The layer switches keep their start-up values.
kalven::Controles ControlesDeLaSituation(const kalven::EntreePasse& lue);
