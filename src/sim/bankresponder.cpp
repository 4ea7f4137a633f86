/*
 * Answers memory-bank requests from their first byte: 'S' opens a file from its header, 'W' writes
 * a block, 'C' closes and 'R' reads. An open keeps the header as a pending file by bank index,
 * writes grow its data, and a close stores it in the shared state only when the data's length and
 * sum match the header. A header announcing no data is stored, or the bank erased, at the open.
 * Reads answer from stored banks only, never from a pending file. The changed flag is set only
 * when a stored bank was replaced.
 */
#include "bankresponder.h"

#include "bankheader.h"
#include "frames.h"
#include "valuecodec.h"

namespace lumetra::sim {

using namespace device;

namespace {

const QByteArray Ack(1, ACK);
const QByteArray Refused(1, '\x15');

int bankIndexOf(const QByteArray& header)
{
    // The bank index is the header's third byte; a header too short for it gives -1, which
    // validBank rejects.
    return header.size() > 2 ? static_cast<quint8>(header[2]) : -1;
}

bool validBank(int index)
{
    return index >= 0 && index < SignState::BankCount;
}

// A header with no data and a blank name is how the program erases a bank.
bool isErasure(const QByteArray& header)
{
    const BankEntry entry = DecodeFileHeader(header);
    // Both conditions are needed: a sized header, or a zero-size header with a name, is kept as a
    // bank.
    return entry.Size == 0 && entry.Name.trimmed().isEmpty();
}

} // namespace

QByteArray BankResponder::answer(const QByteArray& payload, bool& changed)
{
    changed = false;
    if (payload.isEmpty())
        return Refused;
    switch (payload[0]) {
    case 'S':
        return open(payload.mid(1), changed);
    case 'W':
        return write(payload);
    case 'C':
        return close(payload.mid(1), changed);
    case 'R':
        return read(payload);
    default:
        return Refused;
    }
}

QByteArray BankResponder::open(const QByteArray& header, bool& changed)
{
    const int index = bankIndexOf(header);
    if (header.size() != BankHeaderSize || !validBank(index))
        return Refused;
    // An oversized file gets NAK rather than the refusal byte.
    if (GetBigEndian(header.mid(4), 4) > static_cast<quint32>(SignState::BankCapacity))
        return QByteArray(1, NAK);
    if (GetBigEndian(header.mid(4), 4) == 0) {
        // Nothing follows: the header alone is stored (or the bank erased) now.
        state_.banks[index] = isErasure(header) ? Bank{} : Bank{header, {}};
        pending_.remove(index);
        changed = true;
        return Ack;
    }
    // Reopening a bank replaces its pending file and discards data written so far.
    pending_[index] = Bank{header, {}};
    return Ack;
}

QByteArray BankResponder::write(const QByteArray& payload)
{
    if (payload.size() < 6)
        return Refused;
    const int index = static_cast<quint8>(payload[1]);
    // A three-byte offset at byte 2, then the data from byte 5.
    const auto offset = static_cast<qsizetype>(GetBigEndian(payload.mid(2), 3));
    const QByteArray bytes = payload.mid(5);
    auto file = pending_.find(index);
    // The offset may rewind but not skip ahead: a pending file of 100 bytes takes a block at 40 or
    // at 100, not at 101.
    if (file == pending_.end() || offset > file->data.size() ||
        offset + bytes.size() > SignState::BankCapacity)
        return Refused;
    // Rewriting from an earlier offset drops what followed. E.g. 100 bytes, then 10 at offset 40,
    // leaves 50 bytes.
    file->data.resize(offset);
    file->data.append(bytes);
    return Ack;
}

QByteArray BankResponder::close(const QByteArray& header, bool& changed)
{
    const int index = bankIndexOf(header);
    if (header.size() != BankHeaderSize || !validBank(index))
        return Refused;
    const quint32 size = GetBigEndian(header.mid(4), 4);
    const auto file = pending_.find(index);
    if (file == pending_.end())
        return size == 0 ? Ack : Refused;
    const bool whole =
        static_cast<quint32>(file->data.size()) == size && StreamSum32(file->data) == header.mid(12, 4);
    const Bank written{header, file->data};
    // The pending file goes even on a mismatch, so a failed file needs a fresh open.
    pending_.erase(file);
    if (!whole)
        return Refused;
    state_.banks[index] = written;
    changed = true;
    return Ack;
}

QByteArray BankResponder::read(const QByteArray& payload) const
{
    if (payload.size() < 7)
        return Refused;
    const int index = static_cast<quint8>(payload[1]);
    if (!validBank(index))
        return Refused;
    const Bank& bank = state_.banks[index];
    const quint32 offset = GetBigEndian(payload.mid(2), 3);
    // An offset of all ones asks for the bank's header instead of its data.
    if (offset == 0xFFFFFF)
        return BankDataReply(bank.header);
    const int count = qMin<int>(static_cast<int>(GetBigEndian(payload.mid(5), 2)), BankDataCapacity);
    // The count is capped at one reply's capacity; reading past the end gives fewer bytes or none.
    return BankDataReply(bank.data.mid(offset, count));
}

} // namespace lumetra::sim
