-- Rows every new database needs before first use. The program inserts none
-- of them; the login account is added by the database command itself.

-- The running invoice serial: no serial handed out yet.
INSERT INTO SETTING_FAKTUR (Kd_Form, NoFktr) VALUES ('F907105', '00000000');

-- Attachment of an invoice row (JnsLamp).
INSERT INTO REF_LAMP (ID_LAMP, NM_LAMP) VALUES (1, 'Lampiran 1 - PPN dan PPnBM yang dipungut oleh Bendahara Pemerintah');
INSERT INTO REF_LAMP (ID_LAMP, NM_LAMP) VALUES (2, 'Lampiran 2 - PPN dan PPnBM yang dipungut oleh Pemungut selain Bendahara Pemerintah');

-- Transaction kind of attachment 1 (JnsTransaksi): part A and part B.
INSERT INTO REF_TRANS (ID_TRANS, NM_TRANS) VALUES (1, 'Dipungut oleh Penerbit SPM melalui KPPN');
INSERT INTO REF_TRANS (ID_TRANS, NM_TRANS) VALUES (2, 'Dipungut oleh Bendahara Pengeluaran');

-- Document kind, by the first digit of JnsDokumen.
INSERT INTO REF_DOC (ID_DOC, NM_DOC) VALUES (1, 'Faktur Pajak Standar');
INSERT INTO REF_DOC (ID_DOC, NM_DOC) VALUES (2, 'Nota Retur');
INSERT INTO REF_DOC (ID_DOC, NM_DOC) VALUES (3, 'Dokumen Yang Diperlakukan sebagai FP Standar');
INSERT INTO REF_DOC (ID_DOC, NM_DOC) VALUES (4, 'Faktur Pajak Batal');
INSERT INTO REF_DOC (ID_DOC, NM_DOC) VALUES (5, 'Faktur Pajak Pengganti');

-- Invoice codes (first two characters of KodeJnsFaktur). Stored in code
-- order: the invoice list takes a description's position as its code.
INSERT INTO REF_KODE_FAKTUR (KD_FAKTUR, KETERANGAN) VALUES ('01', 'Penyerahan kepada selain Pemungut PPN');
INSERT INTO REF_KODE_FAKTUR (KD_FAKTUR, KETERANGAN) VALUES ('02', 'Penyerahan kepada Pemungut PPN Bendahara Pemerintah');
INSERT INTO REF_KODE_FAKTUR (KD_FAKTUR, KETERANGAN) VALUES ('03', 'Penyerahan kepada Pemungut PPN selain Bendahara Pemerintah');
INSERT INTO REF_KODE_FAKTUR (KD_FAKTUR, KETERANGAN) VALUES ('04', 'Penyerahan dengan DPP Nilai Lain');
INSERT INTO REF_KODE_FAKTUR (KD_FAKTUR, KETERANGAN) VALUES ('05', 'Penyerahan dengan PPN Besaran Tertentu');
INSERT INTO REF_KODE_FAKTUR (KD_FAKTUR, KETERANGAN) VALUES ('06', 'Penyerahan Lainnya');
INSERT INTO REF_KODE_FAKTUR (KD_FAKTUR, KETERANGAN) VALUES ('07', 'Penyerahan yang PPN-nya Tidak Dipungut');
INSERT INTO REF_KODE_FAKTUR (KD_FAKTUR, KETERANGAN) VALUES ('08', 'Penyerahan yang Dibebaskan dari PPN');
INSERT INTO REF_KODE_FAKTUR (KD_FAKTUR, KETERANGAN) VALUES ('09', 'Penyerahan Aktiva yang Semula Tidak untuk Diperjualbelikan');

-- Field declarations of the return sheets: four key fields (taxpayer number,
-- month, year, correction), then the sheet's own fields in stored order.

-- Main sheet: 42 fields.
INSERT INTO refschForm (NmForm, FrmSchema) VALUES ('KOVAQEL',
        'SHAPE APPEND NEW adVarChar(15) AS NPWP, NEW adSmallInt AS MS_PAJAK, NEW adSmallInt AS TH_PAJAK, '
     || 'NEW adSmallInt AS KD_PEMBETULAN_KE, NEW adDouble AS JmlA11, NEW adDouble AS JmlA12, '
     || 'NEW adDouble AS JmlA13, NEW adDouble AS JmlA21, NEW adDouble AS JmlA22, '
     || 'NEW adDouble AS JmlA23, NEW adDouble AS JmlB1, NEW adDouble AS JmlB2, '
     || 'NEW adDouble AS JmlB3, NEW adSmallInt AS chkLamp1, NEW adSmallInt AS chkLamp2, '
     || 'NEW adInteger AS chkLamp2LmbrPPn, NEW adDouble AS chkLamp2RpPPn, NEW adInteger AS chkLamp2LmbrPPnBM, '
     || 'NEW adDouble AS chkLamp2RpPPnBM, NEW adSmallInt AS chkLamp3, NEW adVarChar(250) AS chkLamp3Ket, '
     || 'NEW adSmallInt AS chkLamp4, NEW adVarChar(250) AS chkLamp4Ket, NEW adSmallInt AS chkLamp5, '
     || 'NEW adVarChar(250) AS chkLamp5Ket, NEW adSmallInt AS chkLamp6, NEW adVarChar(250) AS chkLamp6Ket, '
     || 'NEW adSmallInt AS chkLamp7, NEW adVarChar(250) AS chkLamp7Ket, NEW adSmallInt AS chkLamp8, '
     || 'NEW adVarChar(250) AS chkLamp8Ket, NEW adSmallInt AS chkLamp9, NEW adVarChar(250) AS chkLamp9Ket, '
     || 'NEW adSmallInt AS chkLamp10, NEW adVarChar(250) AS chkLamp10Ket, NEW adSmallInt AS chkLamp11, '
     || 'NEW adVarChar(250) AS chkLamp11Ket, NEW adSmallInt AS chkLamp12, NEW adVarChar(250) AS chkLamp12Ket, '
     || 'NEW adSmallInt AS OptKuasa, NEW adSmallInt AS OptPengurus, NEW adVarChar(10) AS TglSPT');

-- Attachment 1: 13 fields.
INSERT INTO refschForm (NmForm, FrmSchema) VALUES ('KOVALamp1',
        'SHAPE APPEND NEW adVarChar(15) AS NPWP, NEW adSmallInt AS MS_PAJAK, NEW adSmallInt AS TH_PAJAK, '
     || 'NEW adSmallInt AS KD_PEMBETULAN_KE, NEW adDouble AS JmlADPP, NEW adDouble AS JmlAPPN, '
     || 'NEW adDouble AS JmlAPPNBM, NEW adDouble AS JmlBDPP, NEW adDouble AS JmlBPPN, '
     || 'NEW adDouble AS JmlBPPNBM, NEW adDouble AS JmlABDPP, NEW adDouble AS JmlABPPN, '
     || 'NEW adDouble AS JmlABPPNBM');

-- Attachment 2: 7 fields.
INSERT INTO refschForm (NmForm, FrmSchema) VALUES ('KOVALamp2',
        'SHAPE APPEND NEW adVarChar(15) AS NPWP, NEW adSmallInt AS MS_PAJAK, NEW adSmallInt AS TH_PAJAK, '
     || 'NEW adSmallInt AS KD_PEMBETULAN_KE, NEW adDouble AS JmlDPP, NEW adDouble AS JmlPPN, '
     || 'NEW adDouble AS JmlPPNBM');
