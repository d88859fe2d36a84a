#include "app/sortie_images.h"

#include <QImageWriter>
#include <QSaveFile>
#include <QThread>

#include <algorithm>

namespace kalven {

namespace {

int Processeurs() {
    return std::max(1, QThread::idealThreadCount());
}

} // namespace

EcrivainImages::EcrivainImages(MotifSortie motif, int fils, int enCours, int qualite)
    : motif_(std::move(motif)),
      enCoursMax_(enCours > 0 ? enCours : 2 * (fils > 0 ? fils : Processeurs())),
      qualite_(qualite) {
    fils_.setMaxThreadCount(fils > 0 ? fils : Processeurs());
}

EcrivainImages::~EcrivainImages() {
    Terminer();
}

bool EcrivainImages::Ajouter(long long numero, const QImage& image) {
    {
        std::unique_lock verrou(mutex_);
        place_.wait(verrou, [&] { return enCours_ < enCoursMax_ || echec_; });
        if (echec_) return false;
        ++enCours_;
    }
    fils_.start([this, numero, image] {
        Ecrire(numero, image);
        {
            const std::lock_guard verrou(mutex_);
            --enCours_;
        }
        place_.notify_all();
    });
    return true;
}

void EcrivainImages::Ecrire(long long numero, const QImage& image) {
    {
        // A frame queued before a failure is dropped: the writing stops at the first failure.
        const std::lock_guard verrou(mutex_);
        if (echec_ && echec_->numero < numero) return;
    }
    const QString nom = motif_.Nom(numero);
    // QSaveFile writes beside the file and renames it once complete: a file under its frame's
    // name is never a partial one, even if the program is killed.
    QSaveFile fichier(nom);
    QString raison;
    if (!fichier.open(QIODevice::WriteOnly)) {
        raison = fichier.errorString();
    } else {
        QImageWriter ecrivain(&fichier, "png");
        ecrivain.setQuality(qualite_);
        if (!ecrivain.write(image)) {
            raison = ecrivain.errorString();
            fichier.cancelWriting();
        } else if (!fichier.commit()) {
            raison = fichier.errorString();
        }
    }
    const std::lock_guard verrou(mutex_);
    if (raison.isEmpty()) {
        ++ecrites_;
    } else if (!echec_ || numero < echec_->numero) {
        echec_ = EchecEcriture{numero, nom, raison};
    }
}

std::optional<EchecEcriture> EcrivainImages::Terminer() {
    fils_.waitForDone();
    return Echec();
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
