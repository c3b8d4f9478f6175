/*
 * Turns texts grouped by language into the LangRes byte image that LangResLibrary reads.
 * encodeBlocks checks ids, numbers and lengths and packs each language's texts into 16-entry
 * blocks, leaving unset entries empty. buildLangRes then writes the header, one directory entry
 * per block and the block data in that same order, so each directory offset is the running sum of
 * earlier block sizes.
 */
#include "lang/LangResWriter.h"

#include <QtEndian>
#include <array>
#include <vector>

#include "lang/LangResLibrary.h"

namespace tarvix {
namespace {

void appendU16(QByteArray& out, quint16 value) {
  char bytes[2];
  qToLittleEndian(value, bytes);
  out.append(bytes, 2);
}

void appendU32(QByteArray& out, quint32 value) {
  char bytes[4];
  qToLittleEndian(value, bytes);
  out.append(bytes, 4);
}

struct Block {
  int language;
  int number;
  QByteArray data;
};

// Groups the texts into blocks of 16 counted entries, in language then block order.
std::optional<std::vector<Block>> encodeBlocks(const LangResTexts& texts, QString* error) {
  // Stores the reason only when the caller passed somewhere to put it; the empty optional is
  // returned either way.
  auto failWith = [error](const QString& reason) {
    if (error) *error = reason;
    return std::nullopt;
  };
  std::vector<Block> blocks;
  for (const auto& [language, numbered] : texts) {
    if (language < 0 || language > 0xFFFF) return failWith(QStringLiteral("language id %1 is out of range").arg(language));
    std::map<int, std::array<QString, langres::kTextsPerBlock>> byBlock;
    for (const auto& [number, text] : numbered) {
      if (number < 0 || number > langres::kMaxTextNumber)
        return failWith(QStringLiteral("text number %1 is out of range").arg(number));
      if (text.size() > langres::kMaxTextLength)
        return failWith(QStringLiteral("text %1 is longer than %2 characters").arg(number).arg(langres::kMaxTextLength));
      // Text 17 goes to block 17 / 16 + 1 = 2 as entry 1; std::map keeps blocks in ascending
      // order.
      byBlock[langres::blockOf(number)][number % langres::kTextsPerBlock] = text;
    }
    for (const auto& [blockNumber, entries] : byBlock) {
      Block block{language, blockNumber, {}};
      // All 16 entries are written, an unset one as a count of 0, which is what the reader's
      // exact-fill check expects.
      for (const QString& text : entries) {
        appendU16(block.data, quint16(text.size()));
        for (QChar unit : text) appendU16(block.data, unit.unicode());
      }
      blocks.push_back(std::move(block));
    }
  }
  return blocks;
}

}  // namespace

std::optional<QByteArray> buildLangRes(const LangResTexts& texts, QString* error) {
  const auto blocks = encodeBlocks(texts, error);
  if (!blocks) return std::nullopt;
  QByteArray out(langres::kMagic, 4);
  appendU32(out, quint32(blocks->size()));
  // Data starts after the header and directory: with 3 blocks the first offset is 8 + 3 * 16 = 56.
  quint32 offset = quint32(langres::kHeaderSize + blocks->size() * langres::kDirectoryEntrySize);
  for (const Block& block : *blocks) {
    appendU16(out, quint16(block.language));
    appendU16(out, 0);
    appendU32(out, quint32(block.number));
    appendU32(out, offset);
    appendU32(out, quint32(block.data.size()));
    offset += quint32(block.data.size());
  }
  // Appended in directory order, so the offsets computed above match the bytes.
  for (const Block& block : *blocks) out.append(block.data);
  return out;
}

}  // namespace tarvix
