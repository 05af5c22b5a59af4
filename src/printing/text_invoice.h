#pragma once

#include "data/database.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QTime>

#include <optional>

namespace quilla::printing {

struct TextInvoiceLine {
    QString code, name;
    double qty = 0, unt = 0, bon = 0, stp = 0, gross = 0, disc = 0, discVal = 0, stax = 0, net = 0;
    bool bonNull = false;
};

// What a text invoice prints: the lines of InvoiceDet with the header of the first,
// the customer's account entry of the invoice and the end note.
struct TextInvoice {
    int number = 0;
    int cid = 0;
    QString customer, address, contact, salesman;
    int smid = 0;
    QDate date;
    QList<TextInvoiceLine> lines;
    bool hasAccount = false;
    double balance = 0, debit = 0, billTot = 0;
    int customerType = 0;
    QString note;
};

// endNote: 0 none, 1 warranty text 1, 2 warranty text 2. Nothing when the invoice has
// no lines. Errors reach the caller.
std::optional<TextInvoice> LoadTextInvoice(const data::Database& db, int number, int endNote);

struct TextInvoiceSettings {
    QString heading[4];     // business name, address line 1, address line 2, contact line
    bool printHeading = true;  // Check7
    bool printBalance = true;  // Check8
    int blankLines = 7;        // BlankLinesAfterInvoice
    QTime time;                // the time printed
};

// The bytes layout style (1 to 5) sends to the printer for the invoice.
QByteArray TextInvoiceBytes(int style, const TextInvoice& invoice, const TextInvoiceSettings& settings);

} // namespace quilla::printing
