// The tax-office package of one return (Core::package::write: the queries
// through the data library, the lines, the envelope, the file through a
// temporary file) against the same plain bytes built on the sqlite3 C API and
// encrypted with direct libcrypto calls, in the same run in alternating
// pairs, on an encrypted
// database file made from the project's schema holding N invoices of one
// return.
//
//   PackageBench [--rows=N] [Google Benchmark flags]
//
//   Package, project: the whole package: profile, sheets, notes and both attachments
//           read and turned into lines, the text encrypted (RC2 from the
//           legacy provider, loaded for each operation as the writer does),
//           the Base64 lines written to a temporary file that replaces the
//           package.
//   baseline: the same five queries prepared once outside the timing, typed
//           reads appended to one reserved buffer, the buffer as UTF-16LE
//           encrypted under a library context loaded once outside the timing,
//           the same DER and Base64 lines, written and renamed the same way.
//
// The file's rows are plain (numbers, ASCII names), so the direct side writes
// the lines without the writer's checks. After the run the direct plain text
// is compared with the layer's package opened by our reader. At the end the
// pair ratios project/baseline (least and median) are printed (goal: within
// 1.5).

#include "BenchSupport.h"
#include "CLibKOVAQEL/ClsKOVAQEL.h"
#include "Platform/DataAccess.h"
#include "Platform/MessageService.h"
#include "Platform/crypto/EncryptedData.h"
#include "Platform/crypto/EnvelopeFormat.h"
#include "core/interchange/Package.h"

#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <openssl/provider.h>
#include <openssl/rand.h>
#include <sqlcipher/sqlite3.h>

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstdio>
#include <stdexcept>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace {

using namespace BenchSupport;
namespace package = Core::package;
namespace format = Platform::crypto::format;

// Number of invoices put into the file; main's --rows option replaces it, and plain() reserves its
// buffer from it.
int gRows = 100000;
const QString kNpwp = QStringLiteral("012345678901234");
const Platform::Period kPeriod{3, 2007, 0};
// Holds both packages: target() names the layer's file in it, and the baseline writes beside it
// under the same name with ".d" appended, so neither side overwrites the other.
QTemporaryDir gFolder;
// The layer's package decrypted after the run, and the baseline's plain text from its last
// repetition; the report compares them only when both are non-empty.
QString gLayerPlain;
std::string gDirectPlain;

BenchFile &file()
{
    // Built once, on the first call, as a function-local static, so every repetition and both
    // sides read the same file. PROFILE is emptied first so the profile query finds only the one
    // row inserted next. One return sheet of kind '132' for March 2007, correction 0, follows.
    static BenchFile f([](sqlite3 *db) {
        execDirect(db, "DELETE FROM PROFILE");
        execDirect(db, "INSERT INTO PROFILE (NPWP, NAMA_WP_PROFILE, TGL_PENGUKUHAN, ALAMAT, KODE_POS, TELEPON, "
                       "MEREK_USAHA, KLU, KODE_FAKTUR, NAMAKUASA, NAMAPEJABAT, KOTA_WP, NoFax, JABATANPEJABAT, "
                       "JABATANKUASA) VALUES ('012345678901234', 'PT Besar', '01022007', 'Jl. Satu', '10110', "
                       "'021', 'Dagang', '51420', 'ABCDE-000', '', 'Budi', 'Jakarta', '', 'Direktur', '')");
        execDirect(db, "INSERT INTO DS_FORM_INDUK (NPWP, JENIS_DOKUMEN, MS_PAJAK, TH_PAJAK, KD_PEMBETULAN_KE, "
                       "KD_JENIS_PAJAK, DAT_FORM) VALUES ('012345678901234', '02', 3, 2007, 0, '132', "
                       "'12345678901234;3;2007;0;1;2;3')");
        TestSupport::InvoiceBatch batch(db);
        TestSupport::InvoiceRow row;
        // Fields common to every invoice are set once on the builder; the loop changes only name,
        // number, attachment and amounts. For i = 1000: name "PT Mitra 23" (1000 % 977), number
        // "0710001000", attachment 1 (1 + 1000 % 2), DPP 1001000, PPN 101000. Attachments
        // alternate, so each holds half the invoices.
        row.NPWP(kNpwp).NPWP_PARTNER(QStringLiteral("023456789012345")).KodeCabang(QStringLiteral("000"))
            .TglFaktur(QStringLiteral("2007-03-15")).JnsTransaksi(1).KodeJnsFaktur(QStringLiteral("010"))
            .JnsDokumen(1).period(3, 2007, 0).TglSetorPPN(QStringLiteral("10/04/2007")).JmlPPnBM(0);
        for (int i = 0; i < gRows; ++i)
            batch.insert(row.Nama_Partner(QStringLiteral("PT Mitra %1").arg(i % 977))
                             .NoSeriFaktur(QStringLiteral("07%1").arg(10000000 + i))
                             .JnsLamp(1 + i % 2)
                             .JmlDPP(1000000LL + i)
                             .JmlPPN(100000LL + i));
        batch.finish();
    });
    return f;
}

QString target()
{
    // Recomputed on each call from the taxpayer, the period's month of year and "0"; the project's
    // write, the password and the final decryption all use this name.
    return package::fullFileName(gFolder.path(), package::fileName(kNpwp, kPeriod.monthOfYear(), "0"));
}

// ---------------------------------------------------------------- direct side

void appendColumn(std::string &out, sqlite3_stmt *st, int column)
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(st, column));
    // A NULL column appends nothing, leaving an empty field between the separators; the length
    // comes from sqlite3_column_bytes rather than a terminator.
    if (text)
        out.append(text, static_cast<size_t>(sqlite3_column_bytes(st, column)));
}

// One DER tag-length-value. Lengths below 0x80 take one byte; longer ones are written big-endian
// after a byte 0x80 | count. Example: 300 content bytes give the header tag, 0x82, 0x01, 0x2C.
std::string derOf(unsigned char tag, const std::string &content)
{
    std::string out(1, static_cast<char>(tag));
    const size_t n = content.size();
    if (n < 0x80) {
        out += static_cast<char>(n);
    } else {
        std::string length;
        for (size_t rest = n; rest; rest >>= 8)
            length.insert(length.begin(), static_cast<char>(rest & 0xFF));
        out += static_cast<char>(0x80 | length.size());
        out += length;
    }
    return out + content;
}

// Everything the baseline prepares outside the timing: the connection, four statements with the
// taxpayer bound, and a library context with the cipher and digest fetched once. Each statement is
// reset after use so plain() can run again in the next repetition.
struct DirectSide {
    sqlite3 *db = nullptr;
    sqlite3_stmt *profile = nullptr, *sheets = nullptr, *notes = nullptr, *invoices = nullptr;
    OSSL_LIB_CTX *ctx = nullptr;
    EVP_CIPHER *rc2 = nullptr;
    EVP_MD *sha1 = nullptr;

    DirectSide() : db(openDirect(file().path(), file().key))
    {
        const auto prepare = [this](const char *sql) {
            sqlite3_stmt *st = nullptr;
            if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK)
                sqlFail(db, "prepare");
            // The literal lives for the whole program, so SQLITE_STATIC is enough; parameter 2 of
            // the invoice statement is bound per attachment in plain().
            sqlite3_bind_text(st, 1, "012345678901234", 15, SQLITE_STATIC);
            return st;
        };
        profile = prepare("SELECT NPWP, NAMA_WP_PROFILE, TGL_PENGUKUHAN, ALAMAT, KODE_POS, TELEPON, MEREK_USAHA, KLU, "
                          "KODE_FAKTUR, NAMAKUASA, NAMAPEJABAT, KOTA_WP, NoFax, JABATANPEJABAT, JABATANKUASA "
                          "FROM PROFILE WHERE NPWP = ?");
        sheets = prepare("SELECT KD_JENIS_PAJAK, JENIS_DOKUMEN, DAT_FORM FROM DS_FORM_INDUK WHERE NPWP = ? "
                         "AND KD_JENIS_PAJAK = '132' AND MS_PAJAK = 3 AND TH_PAJAK = 2007 AND KD_PEMBETULAN_KE = 0 "
                         "ORDER BY JENIS_DOKUMEN");
        notes = prepare("SELECT Keterangan FROM Detail_Lampiran WHERE NPWP = ? AND ms_pajak = 3 AND th_pajak = 2007 "
                        "AND pembetulan = 0");
        // The correction condition with correction 0 written in; rows are ordered by transaction
        // kind, invoice code and number.
        invoices = prepare("SELECT JnsTransaksi, JnsDokumen, Nama_Partner, NPWP_PARTNER, KodeJnsFaktur, KodeCabang, "
                           "NoSeriFaktur, TglFaktur, NoFPDiganti, JmlDPP, JmlPPN, JmlPPnBM, TglTagih, TglSetorPPN, "
                           "TglSetorPPNBM FROM DAT_FAKTUR WHERE NPWP = ? AND JnsLamp = ? AND MsPjk = 3 "
                           "AND ThPjk = 2007 AND ((KdPmbtln < 0 AND (FlagSN = 0 OR FlagSN > 0)) OR KdPmbtln = 0) "
                           "ORDER BY JnsTransaksi, KodeJnsFaktur, NoSeriFaktur");
        ctx = OSSL_LIB_CTX_new();
        // Once a provider is loaded explicitly into a context, the default one is no longer loaded
        // on its own, so it is loaded here too for SHA1 and the random bytes.
        if (!OSSL_PROVIDER_load(ctx, "legacy") || !OSSL_PROVIDER_load(ctx, "default"))
            throw std::runtime_error("the providers cannot be loaded");
        rc2 = EVP_CIPHER_fetch(ctx, "RC2-CBC", nullptr);
        sha1 = EVP_MD_fetch(ctx, "SHA1", nullptr);
    }
    ~DirectSide()
    {
        for (sqlite3_stmt *st : {profile, sheets, notes, invoices})
            sqlite3_finalize(st);
        sqlite3_close(db);
        EVP_CIPHER_free(rc2);
        EVP_MD_free(sha1);
        OSSL_LIB_CTX_free(ctx);  // unloads its providers
    }

    std::string plain()
    {
        std::string out;
        // About 140 bytes per invoice plus 4096 for the rest, so the buffer rarely regrows:
        // 100,000 rows reserve 14,004,096 bytes.
        out.reserve(static_cast<size_t>(gRows) * 140 + 4096);
        if (sqlite3_step(profile) == SQLITE_ROW) {
            // The fixed prefix carries the date "08032007", the same one the project passes to
            // package::write, so both texts can match.
            out += "132;00;3.0;08032007";
            for (int c = 0; c < 15; ++c) {
                out += ';';
                appendColumn(out, profile, c);
            }
            out += ";\r\n";
        }
        sqlite3_reset(profile);
        // The file's sheet values are plain numbers: only the key's month changes.
        while (sqlite3_step(sheets) == SQLITE_ROW) {
            std::string values(reinterpret_cast<const char *>(sqlite3_column_text(sheets, 2)));
            // Only the first match is replaced: '12345678901234;3;2007;0;1;2;3' becomes
            // '12345678901234;0303;2007;0;1;2;3'.
            const size_t at = values.find(";3;2007;");
            if (at != std::string::npos)
                values.replace(at, 8, ";0303;2007;");
            appendColumn(out, sheets, 0);
            out += ';';
            appendColumn(out, sheets, 1);
            out += ';' + values + ";\r\n";
        }
        sqlite3_reset(sheets);
        while (sqlite3_step(notes) == SQLITE_ROW) {
            out += "132;04;";
            appendColumn(out, notes, 0);
            out += ";\r\n";
        }
        sqlite3_reset(notes);
        // Attachment 1 is written first, then 2, each by rebinding parameter 2 on the same
        // statement; only attachment 1's lines carry the transaction kind.
        for (int lamp = 1; lamp <= 2; ++lamp) {
            sqlite3_bind_int(invoices, 2, lamp);
            while (sqlite3_step(invoices) == SQLITE_ROW) {
                out += lamp == 1 ? "132;1;" : "132;2;";
                if (lamp == 1)
                    out += std::to_string(sqlite3_column_int64(invoices, 0)) + ';';
                // Only the first digit of the document kind is written.
                out += std::to_string(sqlite3_column_int64(invoices, 1)).substr(0, 1) + ';';
                for (int c : {2, 3, 4}) {
                    appendColumn(out, invoices, c);
                    out += ';';
                }
                appendColumn(out, invoices, 5);  // kind 1 only in the file: branch and number
                appendColumn(out, invoices, 6);
                const char *iso = reinterpret_cast<const char *>(sqlite3_column_text(invoices, 7));
                out += ';';
                // Turns "2007-03-15" into "15/03/2007".
                out.append(iso + 8, 2).append(1, '/').append(iso + 5, 2).append(1, '/').append(iso, 4);
                out += ';';
                appendColumn(out, invoices, 8);
                for (int c : {9, 10, 11})
                    out += ';' + std::to_string(sqlite3_column_int64(invoices, c));
                // Attachment 1 ends with the billing and both payment dates; attachment 2 starts
                // at the PPN payment date.
                for (int c = lamp == 1 ? 12 : 13; c <= 14; ++c) {
                    out += ';';
                    appendColumn(out, invoices, c);
                }
                out += ";\r\n";
            }
            sqlite3_reset(invoices);
        }
        return out;
    }

    std::string envelope(const std::string &plain, const std::string &password)
    {
        // A zero high byte after each char is UTF-16LE only for ASCII text, which this file's rows
        // are; the password is widened the same way below.
        std::string wide(plain.size() * 2, '\0');
        for (size_t i = 0; i < plain.size(); ++i)
            wide[2 * i] = plain[i];
        unsigned char iv[format::kIvBytes], salt[format::kSaltBytes];
        RAND_bytes_ex(ctx, iv, sizeof iv, 0);
        RAND_bytes_ex(ctx, salt, sizeof salt, 0);
        std::string keyInput;
        for (char c : password)
            keyInput.append(1, c).append(1, '\0');
        keyInput.append(reinterpret_cast<const char *>(salt), sizeof salt);
        unsigned char key[EVP_MAX_MD_SIZE];
        unsigned int keySize = 0;
        // The key is SHA1 of the widened password followed by the salt.
        EVP_Digest(keyInput.data(), keyInput.size(), key, &keySize, sha1, nullptr);
        EVP_CIPHER_CTX *c = EVP_CIPHER_CTX_new();
        // The cipher is set first without key or IV so that key length and effective key bits can
        // be set before the second call supplies them.
        EVP_EncryptInit_ex2(c, rc2, nullptr, nullptr, nullptr);
        EVP_CIPHER_CTX_set_key_length(c, format::kKeyBytes);
        EVP_CIPHER_CTX_ctrl(c, EVP_CTRL_SET_RC2_KEY_BITS, format::kKeyBits, nullptr);
        EVP_EncryptInit_ex2(c, nullptr, key, iv, nullptr);
        // Eight extra bytes leave room for the padding block RC2's 8-byte blocks can add; the
        // string is cut to the bytes actually written.
        std::string cipher(wide.size() + 8, '\0');
        int n = 0, last = 0;
        auto *o = reinterpret_cast<unsigned char *>(&cipher[0]);
        EVP_EncryptUpdate(c, o, &n, reinterpret_cast<const unsigned char *>(wide.data()), static_cast<int>(wide.size()));
        EVP_EncryptFinal_ex(c, o + n, &last);
        EVP_CIPHER_CTX_free(c);
        cipher.resize(static_cast<size_t>(n + last));
        const auto str = [](const unsigned char *b, size_t size) { return std::string(reinterpret_cast<const char *>(b), size); };
        const std::string fields = std::string("\x02\x03\x02\x00\x00\x02\x02\x66\x02\x02\x02\x00\x80", 13) +
                                   derOf(0x04, str(iv, sizeof iv)) + derOf(0x04, str(salt, sizeof salt)) +
                                   derOf(0x04, cipher);
        // Nested outward: the fields sequence inside a context tag, with the encrypted-data OID,
        // inside another context tag under the content OID.
        const std::string inner = derOf(0x30, derOf(0x06, str(format::kEncryptedOid, sizeof format::kEncryptedOid)) +
                                                  derOf(0xA0, derOf(0x30, fields)));
        const std::string der = derOf(0x30, derOf(0x06, str(format::kContentOid, sizeof format::kContentOid)) +
                                                derOf(0xA0, inner));
        // Room for 4 * ceil(n / 3) Base64 chars plus the NUL EVP_EncodeBlock writes; resizing to
        // its return value drops the NUL. Example: 100 DER bytes reserve 137 and keep 136.
        std::string flat(4 * ((der.size() + 2) / 3) + 1, '\0');
        flat.resize(static_cast<size_t>(EVP_EncodeBlock(reinterpret_cast<unsigned char *>(&flat[0]),
                                                        reinterpret_cast<const unsigned char *>(der.data()),
                                                        static_cast<int>(der.size()))));
        std::string lines;
        lines.reserve(flat.size() + flat.size() / 32 + 4);
        // Lines of kBase64LineLength chars each ending in CRLF, the last possibly shorter, then
        // one empty line closes the text.
        for (size_t at = 0; at < flat.size(); at += format::kBase64LineLength)
            lines.append(flat, at, format::kBase64LineLength).append("\r\n");
        return lines + "\r\n";
    }
};

// Writes a sibling temporary file, syncs it and renames it over the path, so the package is only
// replaced once fully on disk; returns false if any step fails.
bool writeReplacing(const std::string &path, const std::string &bytes)
{
    const std::string temp = path + ".direct";
    const int fd = ::open(temp.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0600);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) && ::fsync(fd) == 0;
    ::close(fd);
    return ok && ::rename(temp.c_str(), path.c_str()) == 0;
}

void Package(benchmark::State &state)
{
    try {
        // Connections, the library object, the direct side and the password are set up here,
        // outside the timed lambdas.
        const Platform::ConnectionPtr con = openLayer(file().path(), file().key);
        const Platform::ScopedScriptedMessages msgs;
        ClsKOVAQEL lib;
        DirectSide side;
        const std::string path = (target() + QStringLiteral(".d")).toStdString();
        const std::string password = package::password(target()).toStdString();
        const auto project = [&] {
            const Start t0;
            // A failed write throws out of the lambda and ends in the catch below, which skips the
            // benchmark with its message.
            const bool written = package::write(con, lib, kNpwp, kPeriod, target(), QStringLiteral("08032007")).ok();
            const double seconds = since(t0.wall);
            if (!written)
                throw std::runtime_error("the package was not written");
            return seconds;
        };
        const auto baseline = [&] {
            const Start t0;
            // Kept in the global so the report can print its size and compare it with the layer's
            // text.
            gDirectPlain = side.plain();
            const bool written = writeReplacing(path, side.envelope(gDirectPlain, password));
            const double seconds = since(t0.wall);
            if (!written)
                throw std::runtime_error("the direct package was not written");
            return seconds;
        };
        alternate(state, "Package", project, baseline);
        QFile f(target());
        // Decrypted after all pairs; if the file cannot be opened the text stays empty and the
        // report skips the comparison.
        if (f.open(QIODevice::ReadOnly))
            gLayerPlain = Platform::crypto::decrypt(f.readAll(), package::password(target()));
    } catch (const std::exception &e) {
        state.SkipWithError(e.what());
    }
}

}  // namespace

int main(int argc, char **argv)
{
    // Takes the option parser, the registration of the one paired benchmark, and the report run
    // after all pairs.
    return runMain(
        argc, argv, [](const char *arg) { return wholeNumber(arg, "--rows", 1, gRows); },
        [] { paired(benchmark::RegisterBenchmark("Package", &Package)); },
        [] {
            std::printf("\ninvoices: %d, plain package %zu bytes\n", gRows, gDirectPlain.size());
            if (!gLayerPlain.isEmpty() && !gDirectPlain.empty())
                std::printf("plain text: %s\n", gLayerPlain.toStdString() == gDirectPlain ? "the same on both sides"
                                                                                          : "DIFFERENT");
            printPairs("Package", "(goal: within 1.5)", "package/direct");
        });
}
