/*
 * Gives each test a fresh 512 KiB tmpfs and skips the test when mounting fails without root.
 * fill() exhausts the disk, and remount() changes its mount flags between steps.
 */
#pragma once

#include <gtest/gtest.h>

#include <sys/mount.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>

namespace tarvix::test {

// A tmpfs of a few hundred KiB on a fresh folder, unmounted at the end.
class SmallDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(outer_.isValid());
    root_ = outer_.filePath("disk");
    ASSERT_TRUE(QDir().mkdir(root_));
    if (::mount("tmpfs", QFile::encodeName(root_).constData(), "tmpfs", 0, "size=512k") != 0)
      GTEST_SKIP() << "mounting a small tmpfs needs root (" << std::strerror(errno)
                   << "); the full-disk checks did not run";
    mounted_ = true;
  }
  void TearDown() override {
    // A detached unmount goes through even while files on the disk are still open.
    if (mounted_) ::umount2(QFile::encodeName(root_).constData(), MNT_DETACH);
  }

  QString path(const QString& name) const { return root_ + u'/' + name; }

  // Writes a filler file until the disk refuses more.
  void fill() {
    QFile filler(path("filler"));
    // Unbuffered, so each write reaches the disk at once and a short write shows that it is full.
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const QByteArray block(4096, 'f');
    while (filler.write(block) == block.size()) {
    }
    // Once no whole block fits, single bytes use up what is left.
    while (filler.write("f", 1) == 1) {
    }
  }

  void remount(unsigned long flags) {
    ASSERT_EQ(::mount(nullptr, QFile::encodeName(root_).constData(), nullptr, MS_REMOUNT | flags, nullptr), 0)
        << std::strerror(errno);
  }

  QTemporaryDir outer_;
  QString root_;
  bool mounted_ = false;
};

}  // namespace tarvix::test
