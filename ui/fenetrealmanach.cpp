#include "ui/fenetrealmanach.h"

#include "astro/format.h"
#include "astro/textealmanach.h"

#include <QHeaderView>
#include <QFontMetrics>
#include <QKeyEvent>

#include <algorithm>
#include <cmath>

namespace kalven {

namespace {

constexpr int RoleInstant = Qt::UserRole + 1;
constexpr int RoleLatitude = Qt::UserRole + 2, RoleLongitude = Qt::UserRole + 3;
constexpr int ColonnesEclipses = 5;
constexpr int LigneCrepuscules = NombreCorpsAlmanach;
constexpr int LigneDuree = LigneCrepuscules + 3;
constexpr int LigneLune = LigneDuree + 1;
constexpr int NombreLignes = LigneLune + 1;

const char* const NomsCrepuscules[3] = {"Crépuscule civil", "Crépuscule nautique",
                                        "Crépuscule astronomique"};

// The day a request shows: its zone's local day, or the UT day of the instant.
JourAlmanach JourDe(const DemandeAlmanach& d) {
    if (!d.Zone.empty() && std::isfinite(d.DebutJourJJ) && d.DebutJourJJ != 0)
        return {d.DebutJourJJ, d.DureeJourHeures};
    return {std::floor(d.InstantJJ - 0.5) + 0.5, 24};
}

bool MemeAlmanach(const DemandeAlmanach& a, const DemandeAlmanach& b) {
    const JourAlmanach ja = JourDe(a), jb = JourDe(b);
    return a.Latitude == b.Latitude && a.Longitude == b.Longitude &&
           a.MoteurDemande == b.MoteurDemande &&
           a.NomLieu == b.NomLieu && a.Zone == b.Zone && a.DecalageHeures == b.DecalageHeures &&
           ja.DebutJJ == jb.DebutJJ && ja.DureeHeures == jb.DureeHeures;
}

QString Q(const std::string& s) {
    return QString::fromUtf8(s);
}

QString Coordonnees(double lat, double lon, const char* motif = "0.000") {
    auto nombre = [motif](double x) {
        return Q(FormatNombre(std::fabs(x), motif)).replace('.', ',');
    };
    return nombre(lat) + (lat < 0 ? QStringLiteral("° S, ") : QStringLiteral("° N, ")) +
           nombre(lon) + (lon < 0 ? QStringLiteral("° O") : QStringLiteral("° E"));
}

QString Magnitude(double m) {
    return Q(FormatNombre(m, "0.000")).replace('.', ',');
}

// No eclipse's shadow touches the Earth or the Moon longer than this (days) on either side of
// its greatest eclipse.
constexpr double DemiDureeEclipse = 0.25;
// The stretch searched around an instant (days): the lists answer for instants from Arriere
// before it to Avant after it; beyond those, at least one more eclipse of each kind follows
// within Suite (never more than six lunations apart).
constexpr double Arriere = 60, Avant = 200, Suite = 200;

bool MemeInstant(double a, double b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}

} // namespace

void EclipsesProches::Suivre(double t) {
    if (!std::isfinite(t)) {
        solaire_.reset();
        lunaire_.reset();
        return;
    }
    if (!(t >= du_ + DemiDureeEclipse && t <= au_ - Suite)) {
        du_ = t - Arriere - DemiDureeEclipse;
        au_ = t + Avant + Suite;
        solaires_ = EclipsesSolaires(du_, au_);
        lunaires_ = EclipsesLunaires(du_, au_);
        finsSolaires_.assign(solaires_.size(), std::nan(""));
        ++recherches_;
    }
    // Every eclipse still in progress at t has its greatest eclipse after t - DemiDureeEclipse,
    // within the lists; only the last contact of one whose greatest eclipse is past is needed.
    solaire_.reset();
    for (size_t i = 0; i < solaires_.size(); ++i) {
        const double m = solaires_[i].Maximum;
        if (m > t || (m > t - DemiDureeEclipse && finSolaire(i) > t)) {
            solaire_ = solaires_[i];
            break;
        }
    }
    lunaire_.reset();
    for (const EclipseLunaire& e : lunaires_)
        if (e.Maximum + e.DureePenombre / 2 / 86400 > t) {
            lunaire_ = e;
            break;
        }
}

// The last instant the penumbra touches the Earth, to a tenth of a second.
double EclipsesProches::finSolaire(size_t i) {
    double& fin = finsSolaires_[i];
    if (!std::isnan(fin)) return fin;
    const double m = solaires_[i].Maximum;
    const SuiteOmbres suite(m);
    auto dessus = [&suite](double jj) { return PenombreSurTerre(suite.A(jj)); };
    double a = m, b = m + DemiDureeEclipse;
    if (!dessus(a))
        b = a;
    else if (dessus(b))
        a = b;
    while (b - a > 1e-6) {
        const double milieu = (a + b) / 2;
        (dessus(milieu) ? a : b) = milieu;
    }
    fin = b;
    return fin;
}

FenetreAlmanach::FenetreAlmanach(QWidget* principale) : QWidget(principale, Qt::Window) {
    setObjectName(QStringLiteral("almanach"));
    setWindowTitle(QStringLiteral("Almanach"));
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::black);
    p.setColor(QPalette::WindowText, QColor(0, 255, 255));
    p.setColor(QPalette::Base, Qt::black);
    p.setColor(QPalette::Text, QColor(0, 255, 255));
    p.setColor(QPalette::Button, Qt::black);
    p.setColor(QPalette::ButtonText, QColor(192, 192, 255));
    p.setColor(QPalette::Highlight, QColor(18, 18, 118));
    p.setColor(QPalette::HighlightedText, QColor(255, 255, 0));
    setPalette(p);
    setAutoFillBackground(true);

    auto* disposition = new QVBoxLayout(this);
    EnTete = new QLabel(this);
    EnTete->setObjectName(QStringLiteral("enTete"));
    EnTete->setPalette(p);
    disposition->addWidget(EnTete);

    Tableau = new QTableWidget(NombreLignes, 5, this);
    Tableau->setObjectName(QStringLiteral("tableau"));
    Tableau->setPalette(p);
    Tableau->setHorizontalHeaderLabels({QString(), QStringLiteral("Lever"),
                                        QStringLiteral("Passage"), QStringLiteral("Hauteur"),
                                        QStringLiteral("Coucher")});
    Tableau->verticalHeader()->hide();
    Tableau->horizontalHeader()->setPalette(p);
    Tableau->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Tableau->setSelectionMode(QAbstractItemView::SingleSelection);
    Tableau->setSelectionBehavior(QAbstractItemView::SelectItems);
    Tableau->setShowGrid(false);
    Tableau->setWordWrap(false);
    Tableau->setTabKeyNavigation(false);
    Tableau->setToolTip(QStringLiteral("Un clic (ou Entrée) sur une heure y place la date"));
    Tableau->setSpan(LigneDuree, 1, 1, 4);
    Tableau->setSpan(LigneLune, 1, 1, 4);
    disposition->addWidget(Tableau, 1);

    Pied = new QLabel(this);
    Pied->setObjectName(QStringLiteral("pied"));
    Pied->setPalette(p);
    Pied->setWordWrap(true);
    Pied->setText(QStringLiteral(
        "Lever et coucher : centre du Soleil à −0,833°, bord supérieur de la Lune, centre des "
        "planètes à −0,567° (réfraction 34′) ; crépuscules à −6°, −12°, −18°."));
    disposition->addWidget(Pied);

    // Below the table: further sections of the day.
    sections_ = new QVBoxLayout();
    disposition->addLayout(sections_);

    TitreEclipses = new QLabel(this);
    TitreEclipses->setObjectName(QStringLiteral("titreEclipses"));
    TitreEclipses->setPalette(p);
    TitreEclipses->setText(QStringLiteral("Prochaines éclipses, celles en cours comprises"));
    sections_->addWidget(TitreEclipses);
    Eclipses = new QTableWidget(2, ColonnesEclipses, this);
    Eclipses->setObjectName(QStringLiteral("eclipses"));
    Eclipses->setPalette(p);
    Eclipses->setHorizontalHeaderLabels({QStringLiteral("Éclipse"), QStringLiteral("Genre"),
                                         QStringLiteral("Maximum"), QStringLiteral("Magnitude"),
                                         QStringLiteral("Lieu")});
    Eclipses->verticalHeader()->hide();
    Eclipses->horizontalHeader()->setPalette(p);
    Eclipses->horizontalHeader()->setHighlightSections(false);
    Eclipses->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Eclipses->setSelectionMode(QAbstractItemView::SingleSelection);
    Eclipses->setSelectionBehavior(QAbstractItemView::SelectRows);
    Eclipses->setShowGrid(false);
    Eclipses->setWordWrap(false);
    Eclipses->setTabKeyNavigation(false);
    Eclipses->setToolTip(QStringLiteral(
        "Un clic (ou Entrée) sur une éclipse y place la date, centre le globe sur son lieu "
        "(la Lune au zénith pour une éclipse de Lune) et coche « Nuit »"));
    for (int l = 0; l < 2; ++l)
        for (int c = 0; c < ColonnesEclipses; ++c)
            Eclipses->setItem(l, c, new QTableWidgetItem());
    sections_->addWidget(Eclipses);

    auto choisir = [this](int ligne, int colonne) {
        const double jj = InstantDeCellule(ligne, colonne);
        if (jj != 0) emit instantChoisi(jj);
    };
    connect(Tableau, &QTableWidget::cellClicked, this, choisir);
    connect(Tableau, &QTableWidget::cellActivated, this, choisir);
    auto eclipse = [this](int ligne, int colonne) {
        const QTableWidgetItem* item = Eclipses->item(ligne, colonne);
        if (!item) return;
        const double jj = item->data(RoleInstant).toDouble();
        const double latitude = item->data(RoleLatitude).toDouble();
        const double longitude = item->data(RoleLongitude).toDouble();
        if (jj != 0) emit eclipseChoisie(jj, latitude, longitude);
    };
    connect(Eclipses, &QTableWidget::cellClicked, this, eclipse);
    connect(Eclipses, &QTableWidget::cellActivated, this, eclipse);

    differe_.setSingleShot(true);
    differe_.setInterval(500);
    connect(&differe_, &QTimer::timeout, this, [this] {
        montree_ = attente_;
        calculer();
    });
}

void FenetreAlmanach::DefinirPolice(const QFont& police) {
    if (font() == police) return;
    setFont(police);
    Tableau->setFont(police);
    Tableau->horizontalHeader()->setFont(police);
    Eclipses->setFont(police);
    Eclipses->horizontalHeader()->setFont(police);
    ajuster();
}

void FenetreAlmanach::Actualiser(const DemandeAlmanach& demande, bool animation) {
    if (!premiere_ && MemeAlmanach(demande, montree_) && !differe_.isActive()) {
        montree_.InstantJJ = demande.InstantJJ;
        remplirEnTete();
        suivreEclipses();
        return;
    }
    if (animation && !premiere_) {
        attente_ = demande;
        if (!differe_.isActive()) differe_.start();
        // The eclipses follow the instant meanwhile, in the legal time last shown.
        const double instant = montree_.InstantJJ;
        montree_.InstantJJ = demande.InstantJJ;
        suivreEclipses();
        montree_.InstantJJ = instant;
        return;
    }
    differe_.stop();
    premiere_ = false;
    montree_ = demande;
    calculer();
}

void FenetreAlmanach::calculer() {
    almanach_ = CalculAlmanach({montree_.Latitude, montree_.Longitude}, JourDe(montree_),
                               montree_.MoteurDemande);
    ++calculs_;
    remplir();
}

QString FenetreAlmanach::heure(double jj) const {
    if (montree_.Zone.empty()) return Q(HeureMinute(jj, 0)) + QStringLiteral(" TU");
    const double decalage =
        montree_.DecalageA ? montree_.DecalageA(jj) : montree_.DecalageHeures;
    return Q(HeureMinute(jj, std::isfinite(decalage) ? decalage : 0)) + QStringLiteral("  (") +
           Q(HeureMinute(jj, 0)) + QStringLiteral(" TU)");
}

// The date and the time, in legal time and UT, with the UT date too when it differs.
QString FenetreAlmanach::dateHeure(double jj) const {
    const QString jourTU = Q(DateISO(jj, 0));
    if (montree_.Zone.empty()) return jourTU + ' ' + heure(jj);
    double decalage = montree_.DecalageA ? montree_.DecalageA(jj) : montree_.DecalageHeures;
    if (!std::isfinite(decalage)) decalage = 0;
    const QString jour = Q(DateISO(jj, decalage));
    QString texte = jour + ' ' + heure(jj);
    if (jour != jourTU) texte.insert(texte.lastIndexOf('(') + 1, jourTU + ' ');
    return texte;
}

void FenetreAlmanach::suivreEclipses() {
    eclipses_.Suivre(montree_.InstantJJ);
    const double solaire = eclipses_.Solaire() ? eclipses_.Solaire()->Maximum : std::nan("");
    const double lunaire = eclipses_.Lunaire() ? eclipses_.Lunaire()->Maximum : std::nan("");
    if (MemeInstant(solaire, solaireListee_) && MemeInstant(lunaire, lunaireListee_)) return;
    remplirEclipses();
    ajuster();
}

// The two rows, their texts and what a click on them brings; the items stay, so that a row
// may change under the click that moved the instant.
void FenetreAlmanach::remplirEclipses() {
    auto ligne = [this](int l, const QString& corps, const QString (&textes)[4], double jj,
                        double latitude, double longitude) {
        for (int c = 0; c < ColonnesEclipses; ++c) {
            QTableWidgetItem* item = Eclipses->item(l, c);
            item->setText(c == 0 ? corps : textes[c - 1]);
            item->setData(RoleInstant, jj);
            item->setData(RoleLatitude, latitude);
            item->setData(RoleLongitude, longitude);
            item->setForeground(c == 0 || jj == 0 ? QColor(192, 192, 255) : QColor(255, 255, 0));
            item->setFlags(jj == 0 ? item->flags() & ~Qt::ItemIsSelectable
                                   : item->flags() | Qt::ItemIsSelectable);
        }
    };
    const QString aucune[4] = {QStringLiteral("aucune trouvée"), {}, {}, {}};
    if (const std::optional<EclipseSolaire>& e = eclipses_.Solaire()) {
        const double longitude = std::remainder(-e->Lieu.LonOuest, 360.0);
        const QString textes[4] = {Q(NomGenre(e->Genre)), dateHeure(e->Maximum),
                                   Magnitude(e->Magnitude),
                                   Coordonnees(e->Lieu.Latitude, longitude, "0.0")};
        ligne(LigneEclipseSolaire, QStringLiteral("de Soleil"), textes, e->Maximum,
              e->Lieu.Latitude, longitude);
    } else {
        ligne(LigneEclipseSolaire, QStringLiteral("de Soleil"), aucune, 0, 0, 0);
    }
    if (const std::optional<EclipseLunaire>& e = eclipses_.Lunaire()) {
        const double longitude = std::remainder(-e->SousLune.LonOuest, 360.0);
        const bool ombre = e->Genre != GenreLunaire::Penombrale;
        const QString textes[4] = {
            Q(NomGenre(e->Genre)), dateHeure(e->Maximum),
            Magnitude(ombre ? e->MagnitudeOmbre : e->MagnitudePenombre) +
                (ombre ? QStringLiteral(" (ombre)") : QStringLiteral(" (pénombre)")),
            QStringLiteral("Lune au zénith : ") +
                Coordonnees(e->SousLune.Latitude, longitude, "0.0")};
        ligne(LigneEclipseLunaire, QStringLiteral("de Lune"), textes, e->Maximum,
              e->SousLune.Latitude, longitude);
    } else {
        ligne(LigneEclipseLunaire, QStringLiteral("de Lune"), aucune, 0, 0, 0);
    }
    solaireListee_ = eclipses_.Solaire() ? eclipses_.Solaire()->Maximum : std::nan("");
    lunaireListee_ = eclipses_.Lunaire() ? eclipses_.Lunaire()->Maximum : std::nan("");
}

double FenetreAlmanach::InstantDeCellule(int ligne, int colonne) const {
    const QTableWidgetItem* item = Tableau->item(ligne, colonne);
    return item ? item->data(RoleInstant).toDouble() : 0;
}

void FenetreAlmanach::remplirEnTete() {
    const DemandeAlmanach& d = montree_;
    const Almanach& a = almanach_;
    const JourAlmanach jour = JourDe(d);
    const QString lieu =
        (d.NomLieu.empty() ? QString() : Q(d.NomLieu) + QStringLiteral(" — ")) +
        Coordonnees(a.Lieu.Latitude, a.Lieu.Longitude);
    const QString instant =
        d.Zone.empty()
            ? QStringLiteral("temps universel (zone inconnue) ; instant montré ") +
                  Q(DateISO(d.InstantJJ, 0)) + ' ' + Q(HeureMinute(d.InstantJJ, 0)) +
                  QStringLiteral(" TU")
            : QStringLiteral("zone ") + Q(d.Zone) +
                  (d.Abreviation.empty() || d.Abreviation == d.Zone
                       ? QString()
                       : QStringLiteral(" (") + Q(d.Abreviation) + ')') +
                  QStringLiteral(" ; heure légale ") +
                  Q(DateISO(d.InstantJJ, d.DecalageHeures)) + ' ' +
                  Q(HeureMinute(d.InstantJJ, d.DecalageHeures)) + QStringLiteral(" (") +
                  Q(InstantISO(d.InstantJJ, d.DecalageHeures, false)).right(6) +
                  QStringLiteral(")");
    EnTete->setText(QStringLiteral("Lieu : ") + lieu + '\n' + QStringLiteral("Jour du ") +
                    Q(DateISO(jour.DebutJJ + jour.DureeHeures / 48, d.DecalageHeures)) +
                    QStringLiteral(", ") + instant + '\n' +
                    (a.MoteurEmploye == Moteur::Precis ? QStringLiteral("Moteur précis")
                              : QStringLiteral("Séries classiques")));
}

void FenetreAlmanach::remplir() {
    remplirEnTete();
    const Almanach& a = almanach_;

    auto cellule = [this](int ligne, int colonne, const QString& texte, double jj) {
        auto* item = new QTableWidgetItem(texte);
        item->setData(RoleInstant, jj);
        if (jj != 0) {
            item->setForeground(QColor(255, 255, 0));
        } else {
            item->setForeground(QColor(192, 192, 255));
            item->setFlags(item->flags() & ~Qt::ItemIsSelectable);
        }
        Tableau->setItem(ligne, colonne, item);
    };
    auto liste = [&](int ligne, int colonne, const ListeEvenements& l, CorpsAlmanach corps,
                     TypeEvenement type, double hauteur) {
        if (l.JJ.empty()) {
            cellule(ligne, colonne, Q(MotsAbsence(corps, type, l.Raison, hauteur)), 0);
            return;
        }
        QString texte;
        for (size_t i = 0; i < l.JJ.size(); ++i)
            texte += (i ? QStringLiteral(" et ") : QString()) + heure(l.JJ[i]);
        cellule(ligne, colonne, texte, l.JJ.front());
    };

    for (int k = 0; k < NombreCorpsAlmanach; ++k) {
        const auto corps = static_cast<CorpsAlmanach>(k);
        const EvenementsCorps& ev = a.Corps[k];
        cellule(k, 0, QString::fromUtf8(NomCorps(corps)), 0);
        liste(k, 1, ev.Levers, corps, TypeEvenement::Lever, 0);
        if (ev.Passages.empty()) {
            cellule(k, 2, Q(MotsAbsence(corps, TypeEvenement::Passage, Absence::PasCeJour)), 0);
            cellule(k, 3, QString(), 0);
        } else {
            cellule(k, 2, heure(ev.Passages.front().JJ), ev.Passages.front().JJ);
            cellule(k, 3, Q(FormatNombre(ev.Passages.front().Hauteur, "0.0")).replace('.', ',') +
                              QStringLiteral("°"),
                    0);
        }
        liste(k, 4, ev.Couchers, corps, TypeEvenement::Coucher, 0);
    }
    for (int k = 0; k < 3; ++k) {
        const Crepuscule& c = a.Crepuscules[k];
        const int ligne = LigneCrepuscules + k;
        cellule(ligne, 0, QString::fromUtf8(NomsCrepuscules[k]), 0);
        liste(ligne, 1, c.Debuts, CorpsSoleil, TypeEvenement::DebutCrepuscule, c.Hauteur);
        cellule(ligne, 2, QString(), 0);
        cellule(ligne, 3, QString(), 0);
        liste(ligne, 4, c.Fins, CorpsSoleil, TypeEvenement::FinCrepuscule, c.Hauteur);
    }
    cellule(LigneDuree, 0, QStringLiteral("Durée du jour"), 0);
    cellule(LigneDuree, 1, Q(TexteDuree(a.DureeJourHeures)), 0);
    cellule(LigneLune, 0, QStringLiteral("Phase de la Lune"), 0);
    QString phase = QString::fromUtf8(NomPhase(a.Phase));
    if (a.InstantPhase != 0) phase += QStringLiteral(" à ") + heure(a.InstantPhase);
    phase += QStringLiteral(", éclairée à ") + Q(FormatNombre(100 * a.FractionLune, "0")) +
             QStringLiteral(" %") +
             (a.Corps[CorpsLune].Passages.empty() ? QStringLiteral(" à midi")
                                                  : QStringLiteral(" à son passage"));
    cellule(LigneLune, 1, phase, a.InstantPhase);
    eclipses_.Suivre(montree_.InstantJJ);
    remplirEclipses();
    ajuster();
}

// Columns as wide as their cells, the two rows that run across the table left out; the table
// wide and high enough to show every cell without scrolling.
void FenetreAlmanach::ajuster() {
    auto ajusterTableau = [](QTableWidget* t, auto sautee) {
        const QFontMetrics fm(t->font());
        const int marge = fm.horizontalAdvance(QLatin1Char('M')) * 3 / 2;
        int total = 0;
        for (int c = 0; c < t->columnCount(); ++c) {
            int largeur = fm.horizontalAdvance(t->horizontalHeaderItem(c)->text());
            for (int l = 0; l < t->rowCount(); ++l) {
                if (sautee(l, c)) continue;
                if (const QTableWidgetItem* item = t->item(l, c))
                    largeur = std::max(largeur, fm.horizontalAdvance(item->text()));
            }
            t->setColumnWidth(c, largeur + marge);
            total += largeur + marge;
        }
        t->resizeRowsToContents();
        int hauteur = t->horizontalHeader()->height();
        for (int l = 0; l < t->rowCount(); ++l)
            hauteur += t->rowHeight(l);
        const int cadre = 2 * t->frameWidth();
        t->setMinimumSize(total + cadre, hauteur + cadre);
    };
    ajusterTableau(Tableau,
                   [](int l, int c) { return c > 0 && (l == LigneDuree || l == LigneLune); });
    ajusterTableau(Eclipses, [](int, int) { return false; });
    Eclipses->setMaximumHeight(Eclipses->minimumHeight());
}

void FenetreAlmanach::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

} // namespace kalven
