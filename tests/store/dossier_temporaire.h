// A fresh directory for the files of one test, removed with everything in it afterwards.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

class DossierTemporaire : public ::testing::Test {
  protected:
    void SetUp() override {
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dossier_ = std::filesystem::temp_directory_path() /
                   ("kalven_" + std::string(info->test_suite_name()) + "_" + info->name() + "_" +
                    std::to_string(::getpid()));
        std::filesystem::remove_all(dossier_);
        std::filesystem::create_directories(dossier_);
    }
    void TearDown() override {
        std::error_code e;
        std::filesystem::remove_all(dossier_, e);
    }

    std::string Chemin(const std::string& nom) const { return (dossier_ / nom).string(); }

    static void Ecrire(const std::string& chemin, const std::string& contenu) {
        std::ofstream f(chemin, std::ios::binary | std::ios::trunc);
        f << contenu;
    }

    static std::string Lire(const std::string& chemin) {
        std::ifstream f(chemin, std::ios::binary);
        std::ostringstream s;
        s << f.rdbuf();
        return s.str();
    }

    std::filesystem::path dossier_;
};
