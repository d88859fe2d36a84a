#include "app/sortie_images.h"

#include "app/sortie_png.h"
#include "store/fichier.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <algorithm>

namespace kalven {

namespace {

int Processeurs() {
    return std::max(1, QThread::idealThreadCount());
}

} // namespace

EcrivainImages::EcrivainImages(MotifSortie motif, int fils, int enCours, std::size_t octets,
                               std::function<void(long long)> encodee)
    : motif_(std::move(motif)),
      enCoursMax_(enCours > 0 ? enCours : 2 * (fils > 0 ? fils : Processeurs())),
      octetsMax_(octets), encodee_(std::move(encodee)) {
    fils_.setMaxThreadCount(fils > 0 ? fils : Processeurs());
}

EcrivainImages::~EcrivainImages() {
    Terminer();
}

bool EcrivainImages::Ajouter(long long numero, const QImage& image) {
    const auto octets = static_cast<std::size_t>(std::max<qsizetype>(0, image.sizeInBytes()));
    long long tour;
    {
        std::unique_lock verrou(mutex_);
        // One frame alone is always taken, however large.
        place_.wait(verrou, [&] {
            return echec_ || enCours_ == 0 ||
                   (enCours_ < enCoursMax_ && octetsEnCours_ + octets <= octetsMax_);
        });
        if (echec_) return false;
        ++enCours_;
        octetsEnCours_ += octets;
        tour = ordre_++;
        synchronise_ = false;
    }
    // Tasks start in the order they are handed in, so the frame whose turn comes is always
    // running or about to: the frames waiting for their turn never hold it up.
    fils_.start([this, numero, image, octets, tour] {
        Ecrire(tour, numero, image);
        {
            const std::lock_guard verrou(mutex_);
            --enCours_;
            octetsEnCours_ -= octets;
        }
        place_.notify_all();
    });
    return true;
}

void EcrivainImages::Ecrire(long long tour, long long numero, const QImage& image) {
    bool arrete;
    {
        const std::lock_guard verrou(mutex_);
        arrete = echec_.has_value(); // the sequence stopped at an earlier frame
    }
    std::optional<std::string> png;
    std::string raison;
    if (!arrete) {
        png = EncoderPng(image, &raison);
        if (encodee_) encodee_(numero);
    }
    std::unique_lock verrou(mutex_);
    // The frames are written in the order they were handed in: the failure reported is the
    // first frame that could not be written, and no frame after it is written, whatever the
    // threads' timing.
    tour_.wait(verrou, [&] { return prochaine_ == tour; });
    const QString nom = motif_.Nom(numero);
    if (!echec_) {
        std::optional<std::string> erreur;
        if (!png) {
            erreur = raison;
        } else {
            verrou.unlock();
            erreur = EcrireFichierEntier(QFile::encodeName(nom).toStdString(), *png, false);
            verrou.lock();
        }
        if (erreur)
            echec_ = EchecEcriture{numero, nom, QString::fromStdString(*erreur)};
        else
            ++ecrites_;
    }
    ++prochaine_;
    verrou.unlock();
    tour_.notify_all();
}

std::optional<EchecEcriture> EcrivainImages::Terminer() {
    fils_.waitForDone();
    std::optional<EchecEcriture> echec = Echec();
    bool synchroniser;
    {
        const std::lock_guard verrou(mutex_);
        synchroniser = !synchronise_ && ecrites_ > 0;
        synchronise_ = true;
    }
    if (synchroniser) {
        const std::optional<std::string> raison = SynchroniserDossier(
            QFile::encodeName(QFileInfo(motif_.Nom(0)).absolutePath()).toStdString());
        if (raison && !echec) {
            const std::lock_guard verrou(mutex_);
            echec_ = EchecEcriture{-1, QFileInfo(motif_.Nom(0)).absolutePath(),
                                   QString::fromStdString(*raison)};
            echec = echec_;
        }
    }
    return echec;
}

std::optional<EchecEcriture> EcrivainImages::Echec() const {
    const std::lock_guard verrou(mutex_);
    return echec_;
}

long long EcrivainImages::Ecrites() const {
    const std::lock_guard verrou(mutex_);
    return ecrites_;
}

} // namespace kalven
