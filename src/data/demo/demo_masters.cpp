// Masters of the demo business: companies, items and their batches, regions, areas,
// customers, salesmen, representatives, suppliers; and the system rows a shop has.

#include "data/demo/demo_world.h"
#include "data/password_hash.h"

#include <QStringList>

namespace quilla::data::demo {

namespace {

const QStringList kCompanies{
    "Zaman Pharma", "Helix Labs", "Nortis", "Crescent Health", "Medora", "Valen Pharma",
    "Sorbic Labs", "Indus Remedies", "Pelican Pharma", "Astra Cure", "Bioreach", "Kestrel Labs",
    "Mehran Drugs", "Orchid Life", "Sapphire Pharma", "Tulip Health", "Unity Labs", "Vertex Cure",
    "Wellspring", "Xenon Pharma", "Yasmin Labs", "Zenith Remedies", "Alpine Health", "Bolan Pharma",
    "Cedar Labs"};
const QStringList kMolecules{
    "Paracetamol", "Amoxicillin", "Azithromycin", "Ciprofloxacin", "Metformin", "Omeprazole",
    "Cetirizine", "Ibuprofen", "Diclofenac", "Losartan", "Atorvastatin", "Amlodipine",
    "Clarithromycin", "Ranitidine", "Loratadine", "Montelukast", "Cefixime", "Levofloxacin",
    "Esomeprazole", "Vitamin C", "Calcium D", "Iron Folic", "ORS", "Salbutamol", "Domperidone",
    "Metronidazole", "Fexofenadine", "Naproxen", "Gliclazide", "Pantoprazole"};
const QStringList kForms{"Tab 10s", "Tab 20s", "Cap 10s", "Syp 60ml", "Syp 120ml", "Inj 1ml",
                         "Susp 90ml", "Drops 15ml", "Cream 20g", "Sachet"};
const QStringList kRegions{"North", "South", "East", "West"};
const QStringList kAreas{
    "Saddar", "Latifabad", "Qasimabad", "Hirabad", "Cantonment", "Old City", "Station Road",
    "Market Tower", "Gari Khata", "Paretabad", "Autobhan", "Citizen Colony", "Unit 7", "Unit 10",
    "Wadhu Wah", "Kohsar", "Hussainabad", "Tando Yousuf", "Jamshoro", "Kotri", "Tando Jam",
    "Hala Naka", "Nasim Nagar", "Gulistan", "Isra", "Bhitai Town", "Mir Fazal", "Sindh Uni",
    "Phuleli", "Liaquat Colony"};
const QStringList kShops{"Medical Store", "Pharmacy", "Chemist", "Clinic", "Hospital", "Drug House",
                         "Health Store", "Medicos"};
const QStringList kOwners{"Rahat", "Shifa", "Noor", "Hayat", "Zafar", "Madina", "Al Rehman",
                          "Faisal", "Ghazi", "Iqbal", "Jinnah", "Karim", "Latif", "Mustafa",
                          "Nadeem", "Qadri", "Rehmat", "Sadiq", "Tariq", "Usman", "Waqar", "Yasin"};
const QStringList kPeople{"Asif Ali", "Bilal Khan", "Danish Memon", "Ehsan Shah", "Farhan Qureshi",
                          "Hamid Raza", "Imran Soomro", "Junaid Abbasi", "Kashif Baig",
                          "Majid Laghari", "Naveed Akhtar", "Owais Siddiqui"};

// "03", two digits from 00 to 49, a dash and seven digits.
QString contact(Random& r) {
    return QStringLiteral("03%1-%2").arg(r.between(0, 49), 2, 10, QLatin1Char('0'))
        .arg(r.between(1000000, 9999999));
}

} // namespace

// Writes the masters and records them in the World for the later writers. This covers companies
// with one distributor each, items with their batches, and the catch-all rows 0 of areas, regions,
// salesmen and reps. It then writes the numbered rows, and customers with the first three as cash
// accounts. It ends by sizing the per-party ledger lists that the document writers fill.
void WriteMasters(World& w) {
    Random& r = w.rnd;
    const Database& db = w.db;

    w.companies = int(kCompanies.size());
    // Indexed by company ID, which runs 1..companies, so slot 0 stays empty.
    w.itemsOfCompany.assign(size_t(w.companies + 1), {});
    {
        BatchInserter company(db, "Company", {"ID", "Name", "Address"});
        BatchInserter supplier(db, "Supplier", {"SID", "Name", "Address", "Contact", "Balance"});
        for (int id = 1; id <= w.companies; ++id) {
            const QString name = kCompanies[id - 1];
            company.add({id, name, QStringLiteral("Plot %1, Industrial Area, Karachi").arg(r.between(1, 300))});
            // Each company's stock comes through its own distributor.
            const QString dist = name + QStringLiteral(" Distribution");
            supplier.add({id, dist, QStringLiteral("Office %1, Saddar, Hyderabad").arg(r.between(1, 99)), contact(r), 0});
            // Supplier ID equals company ID; supplierWithStock and the supplier ledger rely on
            // that.
            w.suppliers.push_back({id, dist, 0, 1, 0, 0});
        }
    }

    // One item per 50 invoices, kept within 120..3000: 3000 invoices give 120 items.
    const int itemCount = std::clamp(w.options.invoices / 50, 120, 3000);
    // A and B appear twice among the eight letters drawn, so they are twice as likely as the
    // others.
    const char groups[] = "AABBCDEF";
    BatchInserter stock(db, "Stock",
                        {"SNO", "Code", "Name", "cmp", "Grp", "Pack", "Qty", "Bonus", "OpQty",
                         "OpBonus", "OpUnit", "Batch", "Cost", "TP", "STP", "Retail", "Stax",
                         "Location", "ISNA"});
    BatchInserter batches(db, "BatchExpiry",
                          {"SNO", "Code", "Batch", "ExpDate", "Qty", "Bon", "TP", "STP", "Retail"});
    static const double kPacks[] = {1, 1, 1, 6, 10, 10, 10, 12, 20, 24, 30, 50, 100};
    for (int i = 1; i <= itemCount; ++i) {
        Item it;
        it.code = QStringLiteral("I%1").arg(i, 5, 10, QLatin1Char('0'));
        // 30 molecules by 10 forms. The form shifts with each pass over the molecules, so the
        // first 300 names differ: i = 1 gives the molecule at 0 with form 1, and i = 31 the same
        // molecule with form 2.
        it.name = QStringLiteral("%1 %2").arg(kMolecules[(i - 1) % kMolecules.size()],
                                              kForms[((i - 1) / kMolecules.size() + i) % kForms.size()]);
        // Beyond 300 items the names would repeat, so the item number is added to keep them apart.
        if (i > kMolecules.size() * kForms.size())
            it.name += QStringLiteral(" (%1)").arg(i);
        // 7 and 25 share no factor, so each run of 25 consecutive items lands on all 25 companies.
        it.cmp = 1 + (i * 7) % w.companies;
        it.pack = kPacks[r.between(0, int(std::size(kPacks)) - 1)];
        // TP from 20 to 1000. STP sits 5 to 15% above it, Retail at 15% above, and Cost 82 to 90%
        // of it, so sales at STP always show a profit.
        it.tp = money(20 + r.unit() * 980);
        it.stp = money(it.tp * (1.05 + r.unit() * 0.10));
        it.retail = money(it.tp * 1.15);
        it.cost = money(it.tp * (0.82 + r.unit() * 0.08));
        it.stax = r.chance(0.2) ? 17 : 0;
        it.active = !r.chance(0.04); // a few discontinued items
        it.batch = QStringLiteral("B%1%2").arg(QChar('A' + r.between(0, 25))).arg(r.between(1000, 9999));
        // Qty and Bonus start at 0; only the opening columns get stock, with loose units below one
        // pack. The stock quantities are computed later from these and the documents.
        stock.add({i, it.code, it.name, it.cmp, QString(QChar(groups[r.between(0, 7)])), it.pack, 0, 0,
                   r.between(80, 600), r.between(0, 20), it.pack > 1 ? r.between(0, int(it.pack) - 1) : 0,
                   it.batch, it.cost, it.tp, it.stp, it.retail, it.stax,
                   QStringLiteral("R%1-S%2").arg(r.between(1, 12)).arg(r.between(1, 6)), it.active ? 0 : 1});
        // One to three batches, numbered within the item: some expired, some expiring within
        // six months.
        const int n = r.between(1, 3);
        for (int b = 0; b < n; ++b) {
            // The first batch expires from three months ago to 30 months on, the others 1 to 24
            // months on. Each date is moved to the first of its month: on the 15th, addDays(-14)
            // lands on the 1st.
            const int months = b == 0 ? r.between(-3, 30) : r.between(1, 24);
            // Extra batches append a, b or c to the item's batch letter by index: b = 1 gives "b",
            // b = 2 gives "c".
            batches.add({b + 1, it.code, b == 0 ? it.batch : it.batch + QChar('a' + b),
                         w.today.addMonths(months).addDays(-w.today.day() + 1), r.between(10, 200),
                         r.between(0, 10), it.tp, it.stp, it.retail});
        }
        // Discontinued items are stocked but never offered to purchases; the index i - 1 is the
        // item's position in w.items once it is pushed below.
        if (it.active)
            w.itemsOfCompany[size_t(it.cmp)].push_back(i - 1);
        w.items.push_back(it);
    }
    w.summary.items = itemCount;

    // Row 0 of each is the catch-all "General".
    db.run("INSERT INTO Area (AID, RID, Name, Seq, ShortName) VALUES (0, 0, 'General', 0, 'GEN')");
    db.run("INSERT INTO Regn (RID, Name, Details) VALUES (0, 'General', 'General')");
    db.run("INSERT INTO Salesman (SMID, Name, Contact) VALUES (0, 'General', '000')");
    db.run("INSERT INTO SRep (SRID, Name, Contact, Code) VALUES (0, 'General', '000', 'GEN')");
    {
        BatchInserter regn(db, "Regn", {"RID", "Name", "Details"});
        for (int i = 1; i <= kRegions.size(); ++i)
            regn.add({i, kRegions[i - 1], kRegions[i - 1] + QStringLiteral(" Region")});
        BatchInserter area(db, "Area", {"AID", "RID", "Name", "Seq", "ShortName"});
        w.areas = int(kAreas.size());
        for (int i = 1; i <= w.areas; ++i)
            area.add({i, 1 + i % kRegions.size(), kAreas[i - 1], i,
                      kAreas[i - 1].left(3).toUpper() + QString::number(i)});
        BatchInserter salesman(db, "Salesman", {"SMID", "Name", "Contact"});
        w.salesmen = 8;
        for (int i = 1; i <= w.salesmen; ++i)
            salesman.add({i, kPeople[i - 1], contact(r)});
        BatchInserter rep(db, "SRep", {"SRID", "Name", "Contact", "Code"});
        w.reps = 6;
        // Rep names take kPeople from index 6 on, (i + 5) % 12.
        for (int i = 1; i <= w.reps; ++i)
            rep.add({i, QStringLiteral("Dr. ") + kPeople[(i + 5) % kPeople.size()], contact(r),
                     QStringLiteral("MR%1").arg(i, 2, 10, QLatin1Char('0'))});
    }

    // One customer per 100 invoices, kept within 80..5000.
    const int customerCount = std::clamp(w.options.invoices / 100, 80, 5000);
    BatchInserter customer(db, "Customer",
                           {"CID", "Name", "Address", "Contact", "AID", "RID", "Balance", "Typ", "RegNo"});
    for (int cid = 1; cid <= customerCount; ++cid) {
        Party c;
        c.id = cid;
        // The first three are the counter's walk-in accounts: cash customers (Typ 0).
        c.typ = cid <= 3 ? 0 : (r.chance(0.3) ? 2 : 1);
        c.name = cid <= 3 ? QStringLiteral("Cash Customer %1").arg(cid)
                          : QStringLiteral("%1 %2").arg(kOwners[r.between(0, int(kOwners.size()) - 1)],
                                                        kShops[r.between(0, int(kShops.size()) - 1)]);
        c.aid = cid <= 3 ? 0 : r.between(1, w.areas);
        c.smid = r.between(1, w.salesmen);
        c.srid = r.between(1, w.reps);
        // Cash customers get area and region 0 and no registration number. Others get the region
        // their area was given, 1 + aid % 4.
        customer.add({cid, c.name,
                      c.aid ? QStringLiteral("Shop %1, %2").arg(r.between(1, 200)).arg(kAreas[c.aid - 1])
                            : QStringLiteral("Counter"),
                      contact(r), c.aid, c.aid ? 1 + c.aid % kRegions.size() : 0, 0, c.typ,
                      c.typ ? QStringLiteral("NTN-%1").arg(r.between(1000000, 9999999)) : QString()});
        w.customers.push_back(c);
    }
    w.summary.customers = customerCount;
    // Customer and supplier IDs are assigned 1..count in order, so their ledger lists are reached
    // at id - 1.
    w.customerLedger.assign(w.customers.size(), {});
    w.supplierLedger.assign(w.suppliers.size(), {});
}

void WriteSystemRows(World& w) {
    const Database& db = w.db;
    BatchInserter info(db, "Info", {"Nbr", "Des", "Valu", "Valu2", "Details"});
    // A null value of string type, for columns left empty.
    const QVariant none(QMetaType(QMetaType::QString));
    info.add({1, "Business Name", "Al-Noor Medicine Distributors", none, none});
    info.add({2, "Address 1", "Shop 14-15, Medicine Market", "1", none});
    info.add({3, "Address 2", "Tower Road, Hyderabad", "1", none});
    info.add({4, "Contact", "Ph: 022-2781456  Cell: 0300-3012345",
              "Goods once sold will not be taken back after 7 days.", none});
    info.add({5, "Owner", "Kamran Ahmed", "Mono/En.jpg", none});
    info.add({6, "Item Search", none, "1", none});
    // Rows 7 through 16 except 10 hold their own number in both columns; row 10 is added with
    // empty values below.
    for (int n = 7; n <= 16; ++n)
        if (n != 10)
            info.add({n, QString::number(n), QString::number(n), none, none});
    info.add({10, "Stock Summary Date", none, none, none});
    info.add({17, "Administrator", none, none, none}); // its password is set at the first login
    info.add({18, "Signature Address", "Mono/Sign.jpg", none, none});
    info.add({19, "Data File", w.db.target().describe(), none, none});
    info.add({20, "Log File", none, none, none});
    info.add({21, "Use Track Sale", "0", none, none});
    info.add({22, "SMS Port", "4", none, none});
    info.add({24, "Logo", none, none, "Logo"});
    info.flush();

    db.run("INSERT INTO warranty (sno, txt) VALUES (?, ?), (?, ?)",
           {1, "Warranty: the medicines in this invoice are sold under warranty of the manufacturer. "
               "No claim is entertained for items without batch number or after expiry.",
            2, "Please check the goods before signing. Expired or short-dated items are taken back "
               "within 30 days against this invoice only."});

    // Demo users: the administrator with every right, a counter clerk and an accountant.
    struct User {
        int uid;
        const char* name;
        const char* details;
        QList<int> sections;
    };
    const QList<User> users{{1, "Admin", "Administrator", {1, 2, 3, 4, 5, 6, 7, 8}},
                            {2, "Counter", "Counter clerk", {1, 2, 3}},
                            {3, "Accounts", "Accountant", {5, 6, 7}}};
    BatchInserter usr(db, "usr", {"UID", "Name", "Details", "PW"});
    BatchInserter rights(db, "UsrRight", {"UID", "Sect", "Edt", "Dlt", "Rpt", "SV"});
    for (const User& u : users) {
        // All three users get the same password from the options, hashed.
        usr.add({u.uid, u.name, u.details, HashPassword(w.options.password)});
        for (int sect = 1; sect <= 8; ++sect) {
            const int on = u.sections.contains(sect) ? 1 : 0;
            // Every user gets a row for each of the eight sections, with edit, report and SV
            // rights on only where the section is listed. Delete is granted only to user 1.
            rights.add({u.uid, sect, on, u.uid == 1 ? on : 0, on, on});
        }
    }
    db.run("INSERT INTO DefaultPrinter (SNO, PrinterName, Def) VALUES (1, 'EPSON-LQ-310', 0), "
           "(2, 'HP-LaserJet-M402', 1), (3, 'Thermal-80mm', 0)");
}

} // namespace quilla::data::demo
