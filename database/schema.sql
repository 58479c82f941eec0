-- Tables of a new database file. Run once, inside the transaction that
-- creates the file; the program itself never creates or alters a table.
-- Its indexes are also brought into files made by an earlier build when the
-- program opens them (DatabaseSetup::upgradeIndexes: every "CREATE INDEX"
-- below, one statement each, starting a line).
--
-- Conventions:
-- * Ordinary rowid tables: record-set write-back addresses rows by rowid.
-- * Declared types are read by the data layer to decide the kind of value a
--   column holds, so they are spelled exactly as below:
--     VARCHAR(n) / LONGTEXT  text (always COLLATE NOCASE: names and values
--                            compare without regard to letter case)
--     SMALLINT               16-bit whole number
--     BIGINT                 amount in whole rupiah (64-bit, exact)
--     DATE                   date, stored as text "yyyy-MM-dd"
-- * DAT_FAKTUR, PARTNER_INFO, DS_FORM_INDUK and Detail_Lampiran are written
--   with positional inserts and read back by position: their column order is
--   fixed.
-- * No unique constraints: the program checks for existing rows itself.

-- One row per version of one invoice or other document in one correction.
CREATE TABLE DAT_FAKTUR (
    NPWP            VARCHAR(15) COLLATE NOCASE,
    NPWP_PARTNER    VARCHAR(15) COLLATE NOCASE,
    Nama_Partner    VARCHAR(60) COLLATE NOCASE,
    KodeCabang      VARCHAR(3) COLLATE NOCASE,
    NoSeriFaktur    VARCHAR(30) COLLATE NOCASE,
    TglFaktur       DATE,
    NoRetur         VARCHAR(255) COLLATE NOCASE,
    NoFPDiganti     VARCHAR(30) COLLATE NOCASE,
    JnsLamp         SMALLINT,
    JnsTransaksi    SMALLINT,
    KodeJnsFaktur   VARCHAR(3) COLLATE NOCASE,
    JnsDokumen      SMALLINT,
    MsPjk           SMALLINT,
    ThPjk           SMALLINT,
    KdPmbtln        SMALLINT,
    TglTagih        VARCHAR(10) COLLATE NOCASE,
    TglSetorPPN     VARCHAR(10) COLLATE NOCASE,
    TglSetorPPNBM   VARCHAR(10) COLLATE NOCASE,
    JmlDPP          BIGINT,
    JmlPPN          BIGINT,
    JmlPPnBM        BIGINT,
    SPTFlag         SMALLINT NOT NULL DEFAULT 0,
    FlagSN          SMALLINT NOT NULL DEFAULT 0,
    FlagMod         SMALLINT NOT NULL DEFAULT 0
);

CREATE INDEX IX_DAT_FAKTUR_Partner ON DAT_FAKTUR (NPWP, NPWP_PARTNER, NoSeriFaktur, ThPjk);
CREATE INDEX IX_DAT_FAKTUR_Nomor ON DAT_FAKTUR (NoSeriFaktur, KodeCabang, JnsDokumen, MsPjk, ThPjk);
-- A taxpayer's rows of one period. After the four columns that find them come
-- every other column the invoice list's count reads (correction, flags and
-- the three codes it joins on), so that the count is answered from the index
-- alone instead of reading each row of the period from the table.
CREATE INDEX IX_DAT_FAKTUR_Masa
    ON DAT_FAKTUR (NPWP, MsPjk, ThPjk, KdPmbtln, FlagSN, SPTFlag, JnsLamp, JnsDokumen, KodeJnsFaktur);
-- The versions of one document in its period: the version copy and removal
-- and the import's supersede address them by number, counterparty, period,
-- branch code, kind, taxpayer and correction. Number first: it picks a
-- handful of rows out of a table of any size, and with every column of the
-- supersede in it the planner prefers it to IX_DAT_FAKTUR_Masa there.
CREATE INDEX IX_DAT_FAKTUR_Dokumen
    ON DAT_FAKTUR (NoSeriFaktur, NPWP_PARTNER, MsPjk, ThPjk, KodeCabang, JnsDokumen, NPWP, KdPmbtln);

-- Positional inserts bind invoice dates read from text files as text
-- "dd/MM/yyyy". Keep every stored date in the form "yyyy-MM-dd", so that
-- comparing the column with a date and ordering by it work.
CREATE TRIGGER TR_DAT_FAKTUR_TglFaktur_Insert AFTER INSERT ON DAT_FAKTUR
WHEN NEW.TglFaktur GLOB '[0-3][0-9]/[01][0-9]/[0-9][0-9][0-9][0-9]'
BEGIN
    UPDATE DAT_FAKTUR
       SET TglFaktur = substr(NEW.TglFaktur, 7, 4) || '-' || substr(NEW.TglFaktur, 4, 2) || '-'
                       || substr(NEW.TglFaktur, 1, 2)
     WHERE rowid = NEW.rowid;
END;

CREATE TRIGGER TR_DAT_FAKTUR_TglFaktur_Update AFTER UPDATE OF TglFaktur ON DAT_FAKTUR
WHEN NEW.TglFaktur GLOB '[0-3][0-9]/[01][0-9]/[0-9][0-9][0-9][0-9]'
BEGIN
    UPDATE DAT_FAKTUR
       SET TglFaktur = substr(NEW.TglFaktur, 7, 4) || '-' || substr(NEW.TglFaktur, 4, 2) || '-'
                       || substr(NEW.TglFaktur, 1, 2)
     WHERE rowid = NEW.rowid;
END;

-- One row per counterparty, identified by its number.
CREATE TABLE PARTNER_INFO (
    NPWP_PARTNER        VARCHAR(15) COLLATE NOCASE,
    NAMA_WP_PARTNER     VARCHAR(60) COLLATE NOCASE,
    KODE_FAKTUR_PARTNER VARCHAR(9) COLLATE NOCASE,
    FLAG_IMPOR_PARTNER  SMALLINT DEFAULT 0,
    ALAMAT_PARTNER      VARCHAR(255) COLLATE NOCASE,
    KODE_POS_PARTNER    VARCHAR(5) COLLATE NOCASE,
    TELEPON_PARTNER     VARCHAR(15) COLLATE NOCASE,
    CATATAN_PARTNER     VARCHAR(255) COLLATE NOCASE DEFAULT ''
);

CREATE INDEX IX_PARTNER_INFO_NPWP ON PARTNER_INFO (NPWP_PARTNER);

-- The taxpayer's own data, one row.
CREATE TABLE PROFILE (
    NPWP            VARCHAR(15) COLLATE NOCASE,
    NAMA_WP_PROFILE VARCHAR(50) COLLATE NOCASE,
    NPPKP           VARCHAR(15) COLLATE NOCASE,
    ALAMAT          VARCHAR(255) COLLATE NOCASE,
    TELEPON         VARCHAR(12) COLLATE NOCASE,
    NoFax           VARCHAR(12) COLLATE NOCASE,
    KODE_POS        VARCHAR(5) COLLATE NOCASE,
    KOTA_WP         VARCHAR(50) COLLATE NOCASE,
    NAMAPEJABAT     VARCHAR(50) COLLATE NOCASE,
    JABATANPEJABAT  VARCHAR(50) COLLATE NOCASE,
    NAMAKUASA       VARCHAR(50) COLLATE NOCASE,
    JABATANKUASA    VARCHAR(50) COLLATE NOCASE,
    MEREK_USAHA     VARCHAR(30) COLLATE NOCASE,
    KLU             VARCHAR(5) COLLATE NOCASE,
    KODE_FAKTUR     VARCHAR(9) COLLATE NOCASE,
    TGL_PENGUKUHAN  VARCHAR(8) COLLATE NOCASE,
    -- numbering (0 automatic, 1 manual) followed by taxpayer kind (0 Non KPS, 1 KPS)
    OPTNOMOR        VARCHAR(2) COLLATE NOCASE DEFAULT '00',
    -- 0 decentralised, 1 centralised
    SENTRAL         SMALLINT DEFAULT 0
);

-- The return: one row per sheet, its values joined by ";" in DAT_FORM.
CREATE TABLE DS_FORM_INDUK (
    NPWP             VARCHAR(15) COLLATE NOCASE,
    KD_FORM          VARCHAR(255) COLLATE NOCASE,
    JENIS_DOKUMEN    VARCHAR(2) COLLATE NOCASE,
    MS_PAJAK         SMALLINT,
    TH_PAJAK         SMALLINT,
    KD_PEMBETULAN_KE SMALLINT,
    KD_JENIS_PAJAK   VARCHAR(3) COLLATE NOCASE,
    DAT_FORM         LONGTEXT COLLATE NOCASE,
    TGL_REKAM        VARCHAR(10) COLLATE NOCASE,
    TGL_UBAH         VARCHAR(255) COLLATE NOCASE,
    NIP              VARCHAR(255) COLLATE NOCASE
);

CREATE INDEX IX_DS_FORM_INDUK_Masa ON DS_FORM_INDUK (NPWP, MS_PAJAK, TH_PAJAK, KD_JENIS_PAJAK);

-- Extra attachment texts ticked on a return's main sheet.
CREATE TABLE Detail_Lampiran (
    NPWP       VARCHAR(15) COLLATE NOCASE,
    ms_pajak   SMALLINT,
    th_pajak   SMALLINT,
    pembetulan SMALLINT,
    kode       SMALLINT,
    Keterangan VARCHAR(250) COLLATE NOCASE
);

CREATE INDEX IX_Detail_Lampiran_Masa ON Detail_Lampiran (NPWP, ms_pajak, th_pajak, pembetulan);

-- Payment slips of a return.
CREATE TABLE DATSSP (
    NPWP         VARCHAR(15) COLLATE NOCASE,
    MSPJK        SMALLINT,
    THPJK        SMALLINT,
    KDPMBTLN     SMALLINT,
    KD_MAP       VARCHAR(6) COLLATE NOCASE,   -- tax account code
    KD_JNS_SETOR VARCHAR(3) COLLATE NOCASE,   -- payment kind code
    NTPN         VARCHAR(16) COLLATE NOCASE,  -- payment receipt number
    TGL_SETOR    DATE,
    JML_SETOR    BIGINT
);

-- The running invoice serial.
CREATE TABLE SETTING_FAKTUR (
    Kd_Form VARCHAR(255) COLLATE NOCASE,
    NoFktr  VARCHAR(8) COLLATE NOCASE
);

-- The login account (first row). UPWD holds the stored password form.
CREATE TABLE tUSER (
    UNAME VARCHAR(255) COLLATE NOCASE,
    UPWD  VARCHAR(255) COLLATE NOCASE
);

-- Numbered attachment texts offered on the main sheet.
CREATE TABLE REF_LAMPKOVAQEL (
    kode       SMALLINT,
    keterangan VARCHAR(250) COLLATE NOCASE
);

-- Field declarations of the three return sheets.
CREATE TABLE refschForm (
    NmForm    VARCHAR(255) COLLATE NOCASE,
    FrmSchema LONGTEXT COLLATE NOCASE
);

-- Reference lists: code first, description second.
CREATE TABLE REF_LAMP (
    ID_LAMP SMALLINT,
    NM_LAMP VARCHAR(255) COLLATE NOCASE
);

CREATE TABLE REF_TRANS (
    ID_TRANS SMALLINT,
    NM_TRANS VARCHAR(255) COLLATE NOCASE
);

CREATE TABLE REF_DOC (
    ID_DOC SMALLINT,
    NM_DOC VARCHAR(255) COLLATE NOCASE
);

CREATE TABLE REF_KODE_FAKTUR (
    KD_FAKTUR  VARCHAR(2) COLLATE NOCASE,
    KETERANGAN VARCHAR(255) COLLATE NOCASE
);
