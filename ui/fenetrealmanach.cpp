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

QString Coordonnees(double lat, double lon) {
    auto nombre = [](double x) { return Q(FormatNombre(std::fabs(x), "0.000")).replace('.', ','); };
    return nombre(lat) + (lat < 0 ? QStringLiteral("° S, ") : QStringLiteral("° N, ")) +
           nombre(lon) + (lon < 0 ? QStringLiteral("° O") : QStringLiteral("° E"));
}

} // namespace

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

    auto choisir = [this](int ligne, int colonne) {
        const double jj = InstantDeCellule(ligne, colonne);
        if (jj != 0) emit instantChoisi(jj);
    };
    connect(Tableau, &QTableWidget::cellClicked, this, choisir);
    connect(Tableau, &QTableWidget::cellActivated, this, choisir);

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
    ajuster();
}

void FenetreAlmanach::Actualiser(const DemandeAlmanach& demande, bool animation) {
    if (!premiere_ && MemeAlmanach(demande, montree_) && !differe_.isActive()) {
        montree_.InstantJJ = demande.InstantJJ;
        remplirEnTete();
        return;
    }
    if (animation && !premiere_) {
        attente_ = demande;
        if (!differe_.isActive()) differe_.start();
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
    ajuster();
}

// Columns as wide as their cells, the two rows that run across the table left out; the table
// wide and high enough to show every cell without scrolling.
void FenetreAlmanach::ajuster() {
    const QFontMetrics fm(Tableau->font());
    const int marge = fm.horizontalAdvance(QLatin1Char('M')) * 3 / 2;
    int total = 0;
    for (int c = 0; c < Tableau->columnCount(); ++c) {
        int largeur = fm.horizontalAdvance(Tableau->horizontalHeaderItem(c)->text());
        for (int l = 0; l < Tableau->rowCount(); ++l) {
            if (c > 0 && (l == LigneDuree || l == LigneLune)) continue;
            if (const QTableWidgetItem* item = Tableau->item(l, c))
                largeur = std::max(largeur, fm.horizontalAdvance(item->text()));
        }
        Tableau->setColumnWidth(c, largeur + marge);
        total += largeur + marge;
    }
    Tableau->resizeRowsToContents();
    int hauteur = Tableau->horizontalHeader()->height();
    for (int l = 0; l < Tableau->rowCount(); ++l)
        hauteur += Tableau->rowHeight(l);
    const int cadre = 2 * Tableau->frameWidth();
    Tableau->setMinimumSize(total + cadre, hauteur + cadre);
}

void FenetreAlmanach::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

} // namespace kalven
