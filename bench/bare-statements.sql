-- The bare statements of bench/report-times.py: for each report, the plainest SQL that
-- computes the rows it prints, with nothing the program adds (work rows, headings,
-- layout, output). Every statement ends with ';' at the end of its line. Values are
-- bound as parameters: :from and :to are the period, :inv_from and :inv_to the invoice
-- numbers of the period, :last_month the first day of the last invoice's month and
-- :months_from the same day twelve months before, :today and :expiry_to today and 90
-- days on. A head "-- name: a, b" serves every report named; its statements run one
-- after another and their times are summed. The same text serves both servers; where
-- SQLite needs its own (date parts), a line "-- sqlite:" introduces SQLite's text of the
-- statement just before it.

-- The dates are ISO texts in SQLite: the year and month are their first characters.
-- name: month-wise
SELECT EXTRACT(YEAR FROM m.Dat), EXTRACT(MONTH FROM m.Dat), SUM(l.Net), SUM(l.Profit)
FROM InvM m JOIN Invoice l ON l.InvNo = m.InvNo GROUP BY 1, 2;
-- sqlite:
SELECT substr(m.Dat, 1, 4), substr(m.Dat, 6, 2), SUM(l.Net), SUM(l.Profit)
FROM InvM m JOIN Invoice l ON l.InvNo = m.InvNo GROUP BY 1, 2;
SELECT EXTRACT(YEAR FROM m.Dat), EXTRACT(MONTH FROM m.Dat), SUM(l.Net), SUM(l.Profit)
FROM InvR m JOIN InvoiceR l ON l.InvNo = m.InvNo GROUP BY 1, 2;
-- sqlite:
SELECT substr(m.Dat, 1, 4), substr(m.Dat, 6, 2), SUM(l.Net), SUM(l.Profit)
FROM InvR m JOIN InvoiceR l ON l.InvNo = m.InvNo GROUP BY 1, 2;

-- name: dashboard
SELECT EXTRACT(YEAR FROM m.Dat), EXTRACT(MONTH FROM m.Dat), SUM(l.Net), SUM(l.Profit)
FROM InvM m JOIN Invoice l ON l.InvNo = m.InvNo WHERE m.Dat >= :months_from GROUP BY 1, 2;
-- sqlite:
SELECT substr(m.Dat, 1, 4), substr(m.Dat, 6, 2), SUM(l.Net), SUM(l.Profit)
FROM InvM m JOIN Invoice l ON l.InvNo = m.InvNo WHERE m.Dat >= :months_from GROUP BY 1, 2;
SELECT m.TAr, SUM(l.Net) FROM InvM m JOIN Invoice l ON l.InvNo = m.InvNo
WHERE m.Dat >= :last_month GROUP BY 1 ORDER BY 2 DESC LIMIT 10;
SELECT l.Code, SUM(l.Net) FROM InvM m JOIN Invoice l ON l.InvNo = m.InvNo
WHERE m.Dat >= :last_month GROUP BY 1 ORDER BY 2 DESC LIMIT 10;

-- name: area-wise
SELECT c.AID, l.Code, SUM(l.Qty + l.Unt / CASE WHEN s.Pack > 0 THEN s.Pack ELSE 1 END), SUM(l.Bon)
FROM InvM m JOIN Invoice l ON l.InvNo = m.InvNo JOIN Customer c ON c.CID = m.CID
LEFT JOIN Stock s ON s.Code = l.Code WHERE m.Dat >= :from AND m.Dat <= :to GROUP BY 1, 2;
SELECT c.AID, l.Code, SUM(l.Qty + l.Unt / CASE WHEN s.Pack > 0 THEN s.Pack ELSE 1 END), SUM(l.Bon)
FROM InvR m JOIN InvoiceR l ON l.InvNo = m.InvNo JOIN Customer c ON c.CID = m.CID
LEFT JOIN Stock s ON s.Code = l.Code WHERE m.Dat >= :from AND m.Dat <= :to GROUP BY 1, 2;

-- The stock statements: every item's movements grouped by kind, before and within the
-- period (the opening, the period's figures and the closing follow from them).
-- name: stock-movement, unit-wise, unit-wise-bonus, group-sale, company-sale-statement
SELECT Code, kind, Dat < :from AS before, SUM(q), SUM(b) FROM (
  SELECT l.Code, 1 AS kind, m.Dat, l.Qty + l.UNT AS q, l.Bon AS b FROM Purchase l LEFT JOIN PurchM m ON m.CRD = l.CRD
  UNION ALL SELECT l.Code, 2, m.Dat, l.Qty + l.Unt, l.Bon FROM InvoiceR l LEFT JOIN InvR m ON m.InvNo = l.InvNo
  UNION ALL SELECT l.Code, 3, m.Dat, l.Qty + l.Unt, l.Bon FROM Invoice l LEFT JOIN InvM m ON m.InvNo = l.InvNo
  UNION ALL SELECT l.Code, 4, m.Dat, l.Qty, l.Bon FROM PReturn l LEFT JOIN PRetM m ON m.CRD = l.CRD
  UNION ALL SELECT Code, 5, Dat, Qty, Bon FROM TransIn
  UNION ALL SELECT Code, 6, Dat, Qty, Bon FROM TransOut) u
WHERE Dat IS NULL OR Dat <= :to GROUP BY 1, 2, 3;

-- name: stock-summary
SELECT Code, kind, SUM(q), SUM(b) FROM (
  SELECT l.Code, 1 AS kind, l.Qty + l.UNT AS q, l.Bon AS b FROM Purchase l
  UNION ALL SELECT l.Code, 2, l.Qty + l.Unt, l.Bon FROM InvoiceR l
  UNION ALL SELECT l.Code, 3, l.Qty + l.Unt, l.Bon FROM Invoice l
  UNION ALL SELECT l.Code, 4, l.Qty, l.Bon FROM PReturn l
  UNION ALL SELECT Code, 5, Qty, Bon FROM TransIn
  UNION ALL SELECT Code, 6, Qty, Bon FROM TransOut) u GROUP BY 1, 2;

-- name: recovery-slip, recovery-general
SELECT c.AID, m.InvNo, m.Dat, m.CID, m.Net, a.Balance FROM InvM m JOIN Customer c ON c.CID = m.CID
LEFT JOIN CustAcc a ON a.RefNo = m.InvNo AND a.CID = m.CID AND COALESCE(a.BillTot, 0) > 0
WHERE m.InvNo >= :inv_from AND m.InvNo <= :inv_to ORDER BY 1, 2;

-- name: debtor-list
SELECT c.CID, SUM(CASE WHEN COALESCE(a.BillTot,0) > 0 AND a.Loc = 2 THEN -COALESCE(a.Ret,0) WHEN COALESCE(a.BillTot,0) > 0 THEN a.BillTot - COALESCE(a.Debit,0) ELSE COALESCE(a.Credit,0) - COALESCE(a.Debit,0) END) FROM Customer c JOIN CustAcc a ON a.CID = c.CID
WHERE NOT EXISTS (SELECT 1 FROM InvM m WHERE m.CID = c.CID AND m.InvNo >= :inv_from AND m.InvNo <= :inv_to)
GROUP BY 1;

-- name: sale
SELECT m.Dat, m.InvNo, m.CID, l.Code, l.Name, l.Qty, l.Unt, l.Bon, l.STP, l.Disc, l.Net, l.Profit
FROM InvM m JOIN Invoice l ON l.InvNo = m.InvNo WHERE m.Dat >= :from AND m.Dat <= :to
UNION ALL
SELECT m.Dat, m.InvNo, m.CID, l.Code, l.Name, -l.Qty, -l.Unt, -l.Bon, l.STP, l.Disc, -l.Net, -l.Profit
FROM InvR m JOIN InvoiceR l ON l.InvNo = m.InvNo WHERE m.Dat >= :from AND m.Dat <= :to;

-- name: invoice-discount-summary, invoice-summary, daily-sales
SELECT m.InvNo, m.Dat, m.CID, m.Total, m.Disc, m.Net, SUM(l.Profit) FROM InvM m JOIN Invoice l ON l.InvNo = m.InvNo
WHERE m.Dat >= :from AND m.Dat <= :to GROUP BY 1;
SELECT m.InvNo, m.Dat, m.CID, SUM(l.Net), SUM(l.Profit) FROM InvR m JOIN InvoiceR l ON l.InvNo = m.InvNo
WHERE m.Dat >= :from AND m.Dat <= :to GROUP BY 1;

-- name: sale-return-summary, item-sale-summary, sale-summary, return-summary
SELECT l.Code, SUM(l.Qty + l.Unt / CASE WHEN s.Pack > 0 THEN s.Pack ELSE 1 END), SUM(l.Bon), SUM(l.Net)
FROM InvM m JOIN Invoice l ON l.InvNo = m.InvNo LEFT JOIN Stock s ON s.Code = l.Code
WHERE m.Dat >= :from AND m.Dat <= :to GROUP BY 1;
SELECT l.Code, SUM(l.Qty + l.Unt / CASE WHEN s.Pack > 0 THEN s.Pack ELSE 1 END), SUM(l.Bon), SUM(l.Net)
FROM InvR m JOIN InvoiceR l ON l.InvNo = m.InvNo LEFT JOIN Stock s ON s.Code = l.Code
WHERE m.Dat >= :from AND m.Dat <= :to GROUP BY 1;

-- name: return-invoice-summary
SELECT m.CID, SUM(m.Net) FROM InvM m WHERE m.Dat >= :from AND m.Dat <= :to GROUP BY 1;
SELECT m.CID, SUM(l.Net) FROM InvR m JOIN InvoiceR l ON l.InvNo = m.InvNo
WHERE m.Dat >= :from AND m.Dat <= :to GROUP BY 1;

-- name: company-wise
SELECT s.cmp, SUM(l.Net), SUM(l.Profit) FROM InvM m JOIN Invoice l ON l.InvNo = m.InvNo
LEFT JOIN Stock s ON s.Code = l.Code WHERE m.Dat >= :from AND m.Dat <= :to GROUP BY 1;
SELECT s.cmp, SUM(l.Net), SUM(l.Profit) FROM InvR m JOIN InvoiceR l ON l.InvNo = m.InvNo
LEFT JOIN Stock s ON s.Code = l.Code WHERE m.Dat >= :from AND m.Dat <= :to GROUP BY 1;
SELECT s.cmp, SUM(l.Net) FROM PurchM m JOIN Purchase l ON l.CRD = m.CRD
LEFT JOIN Stock s ON s.Code = l.Code WHERE m.Dat >= :from AND m.Dat <= :to GROUP BY 1;
SELECT SUM(Amount) FROM Exp WHERE Dat >= :from AND Dat <= :to;

-- name: salesman-sale, salesman-detail
SELECT m.InvNo, l.Code, l.Qty, l.Net FROM InvM m JOIN Invoice l ON l.InvNo = m.InvNo
WHERE m.SMID = 1 AND m.Dat >= :from AND m.Dat <= :to;
SELECT m.InvNo, l.Code, l.Qty, l.Net FROM InvR m JOIN InvoiceR l ON l.InvNo = m.InvNo
WHERE m.SMID = 1 AND m.Dat >= :from AND m.Dat <= :to;

-- name: rep-sale, rep-detail
SELECT m.InvNo, l.Code, l.Qty, l.Net FROM InvM m JOIN Invoice l ON l.InvNo = m.InvNo
WHERE m.SRID = 1 AND m.Dat >= :from AND m.Dat <= :to;
SELECT m.InvNo, l.Code, l.Qty, l.Net FROM InvR m JOIN InvoiceR l ON l.InvNo = m.InvNo
WHERE m.SRID = 1 AND m.Dat >= :from AND m.Dat <= :to;

-- name: discount-claim, bonus-claim, tp-claim
SELECT l.Code, SUM(l.Qty), SUM(l.Bon), SUM(l.Net) FROM InvM m JOIN Invoice l ON l.InvNo = m.InvNo
JOIN Stock s ON s.Code = l.Code WHERE s.cmp = 1 AND m.Dat >= :from AND m.Dat <= :to GROUP BY 1;

-- name: ledger, customer-account, customer-invoices, invoice-detail
SELECT a.* FROM CustAcc a WHERE a.CID = 1 AND a.Dat >= :from AND a.Dat <= :to ORDER BY a.Dat;
SELECT SUM(CASE WHEN COALESCE(BillTot,0) > 0 AND Loc = 2 THEN -COALESCE(Ret,0) WHEN COALESCE(BillTot,0) > 0 THEN BillTot - COALESCE(Debit,0) ELSE COALESCE(Credit,0) - COALESCE(Debit,0) END) FROM CustAcc WHERE CID = 1 AND Dat < :from;

-- name: sale-statement
SELECT l.Code, SUM(l.Qty), SUM(l.Bon) FROM InvM m JOIN Invoice l ON l.InvNo = m.InvNo
WHERE m.CID = 1 AND m.Dat >= :from AND m.Dat <= :to GROUP BY 1;
SELECT l.Code, SUM(l.Qty), SUM(l.Bon) FROM InvR m JOIN InvoiceR l ON l.InvNo = m.InvNo
WHERE m.CID = 1 AND m.Dat >= :from AND m.Dat <= :to GROUP BY 1;

-- name: stock-ledger
SELECT m.Dat, l.Qty FROM InvM m JOIN Invoice l ON l.InvNo = m.InvNo WHERE l.Code = 'I00001';
SELECT m.Dat, l.Qty FROM InvR m JOIN InvoiceR l ON l.InvNo = m.InvNo WHERE l.Code = 'I00001';
SELECT m.Dat, l.Qty FROM PurchM m JOIN Purchase l ON l.CRD = m.CRD WHERE l.Code = 'I00001';

-- name: posting
SELECT l.InvNo, l.Code, l.Qty, l.Net FROM Invoice l WHERE l.InvNo >= :inv_from AND l.InvNo <= :inv_to;

-- name: receivables, debtors
SELECT CID, SUM(CASE WHEN COALESCE(BillTot,0) > 0 AND Loc = 2 THEN -COALESCE(Ret,0) WHEN COALESCE(BillTot,0) > 0 THEN BillTot - COALESCE(Debit,0) ELSE COALESCE(Credit,0) - COALESCE(Debit,0) END) FROM CustAcc GROUP BY CID;

-- name: near-expiry
SELECT b.Code, b.Batch, b.ExpDate, b.Qty FROM BatchExpiry b JOIN Stock s ON s.Code = b.Code
WHERE b.ExpDate >= :today AND b.ExpDate <= :expiry_to AND s.Qty > 0;
