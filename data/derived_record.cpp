/*
 * Spares a start the work of deriving a file again by comparing one line of text. CommitAndRecord
 * writes the line once a commit has found the derived bytes already there; DerivedIsCurrent builds
 * it afresh from the present stamps and asks for the same bytes. Both take it from Line, so a
 * record is never parsed.
 */
#include "data/derived_record.h"

#include <cstdint>
#include <exception>
#include <optional>

#include "machine/failure.h"

namespace korvanda::data {

namespace {

// One line: the version, then each stamp's device, inode, size and times.
std::string Line(std::string_view version, const machine::FileStamp& source, const machine::FileStamp& derived) {
  std::string line(version);
  for (const machine::FileStamp* s : {&source, &derived}) {
    for (const std::int64_t v : {static_cast<std::int64_t>(s->device), static_cast<std::int64_t>(s->inode),
                                 static_cast<std::int64_t>(s->size), s->modified_ns, s->changed_ns}) {
      line += ' ';
      line += std::to_string(v);
    }
  }
  line += "\r\n";
  return line;
}

// The record's name: ".NAME.from".
std::string RecordNameOf(std::string_view derived) {
  std::string name(1, '.');
  name.append(derived).append(".from");
  return name;
}

}  // namespace

std::optional<machine::FileStamp> DerivedIsCurrent(const machine::FileSystem& files, std::string_view derived,
                                                   std::string_view version, const machine::FileStamp& source) {
  const std::optional<machine::FileStamp> now = files.StampOf(derived);
  if (!now) return std::nullopt;
  // A record is one short line: anything longer is not one, and not read.
  constexpr std::size_t kMostBytes = 512;
  const std::string name = RecordNameOf(derived);
  const std::optional<machine::FileStamp> there = files.StampOf(name);
  if (!there || there->size > kMostBytes) return std::nullopt;
  std::string record;
  try {
    record = files.ReadAll(name);
  } catch (const machine::Failure&) {
    return std::nullopt;
  }
  // Another version, one changed number among the ten or a record cut short all fail here, and the
  // caller gets none, as for a missing file.
  if (record != Line(version, source, *now)) return std::nullopt;
  return now;
}

bool CommitAndRecord(const machine::FileSystem& files, machine::DerivedFile& out, std::string_view derived,
                     std::string_view version, const machine::InputFile& source, std::string_view source_name) {
  // Read before Commit, so the checks below hold the derived file against its stamp from before
  // it.
  const std::optional<machine::FileStamp> old = out.old_stamp();
  if (!out.Commit()) return false;
  // From here on true means only that the commit went through; the record may still be left out.
  if (source.Changed() || !old) return true;
  const machine::FileStamp& from = source.stamp();
  if (!files.Settled(from) || !files.Settled(*old)) return true;
  // Both names are looked up again, as a file replaced meanwhile would leave a record for bytes
  // not compared. A file now gone gives an empty optional, which differs too.
  if (files.StampOf(source_name) != from || files.StampOf(derived) != *old) return true;
  try {
    files.WriteAtomic(RecordNameOf(derived), Line(version, from, *old));
  } catch (const std::exception&) {
    // Not kept: the next start derives the file again and compares it.
  }
  return true;
}

}  // namespace korvanda::data
