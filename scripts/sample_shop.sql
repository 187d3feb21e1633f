-- A deterministic sample pharmacy for the demo and the benchmark: the financial year 2014-15, with
-- dozens of suppliers in a few cities (some unregistered, some out of state), purchase vouchers of
-- three lines, debit notes, cash and credit bills of two lines with discounts, and sales returns of
-- three lines. A few bills fall under Rs.1 and a few values fail the sample schemas.
--
-- Run into a data file whose accounting tables exist, as the role that reads them. psql variables
-- set the size (per month) and the number of months from April:
--   psql -v months=12 -v purchases=20 -v debit_notes=2 -v bills=40 -v returns=2 -f sample_shop.sql
\if :{?months} \else \set months 12 \endif
\if :{?purchases} \else \set purchases 20 \endif
\if :{?debit_notes} \else \set debit_notes 2 \endif
\if :{?bills} \else \set bills 40 \endif
\if :{?returns} \else \set returns 2 \endif

insert into super values ('2014-04-01', '2015-03-31', '29710123456');

insert into city values (0, ''), (1, 'BANGALORE'), (2, 'MYSORE'), (3, 'HUBLI'), (4, 'MANGALORE'),
    (5, 'BELGAUM');

-- Suppliers 101 to 140: every 7th unregistered, every 11th of another state.
insert into ledger_acts
select 100 + i,
       (array['Sri Ganesh', 'M/s. Mysore', 'Karnataka', 'A-1', 'Lakshmi'])[1 + i % 5] || ' ' ||
       (array['Pharma Distributors', 'Medical Agencies', 'Surgicals', 'Drug House', 'Health & Care'])[1 + (i / 5) % 5],
       1 + i % 5,
       case when i % 7 = 0 then ''
            when i % 11 = 0 then '33' || lpad((100000000 + i)::text, 9, '0')
            else '29' || lpad((400000000 + i)::text, 9, '0') end
from generate_series(1, 40) i;

-- Customers 201 to 230 who return goods; one of another state, whose TIN fails the sample schema.
insert into ledger_acts
select 200 + i, 'Customer ' || i, 1 + i % 5,
       case when i = 13 then '32' || lpad((500000000 + i)::text, 9, '0') when i % 4 = 0 then NULL
            else '29' || lpad((600000000 + i)::text, 9, '0') end
from generate_series(1, 30) i;

-- Purchase vouchers: two basic lines and a tax line; in every month the 8th of each 19 falls below
-- Rs.1 and the 12th of each 23 has a tax of three decimals.
insert into daybok (vno, vdate, v_type, bill_no, pur_bill_no, bill_dt, pur_act, cn_act, recact, amount,
                    out_state, unact)
select v.vno, v.day, 'PR', '1', 'PB/' || v.vno, v.day - 1, 101 + v.vno % 40, 0, l.account,
       case l.account
           when 16 then case when v.i % 19 = 7 then 0.5 else 500 + (v.vno * 37) % 9000 end
           when 17 then case when v.i % 19 = 7 then 0 else ((v.vno * 13) % 800) / 2.0 end
           else round((500 + (v.vno * 37) % 9000) * 0.05, 2) + case when v.i % 23 = 11 then 0.005 else 0 end
       end,
       case when (v.vno % 40 + 1) % 11 = 0 then 1 else 0 end, 0
from (select m * :purchases + i + 1 as vno, i,
             (date '2014-04-01' + make_interval(months => m))::date + (i * 7) % 28 as day
      from generate_series(0, :months - 1) m, generate_series(0, :purchases - 1) i) v
cross join (values (16), (17), (20)) l(account);

-- Debit notes: every 5th flagged vat_dn 0, half of those kept by a stock-book line.
insert into daybok (vno, vdate, v_type, bill_no, pur_bill_no, bill_dt, dn_act, cn_act, payact, amount,
                    out_state, unact, vat_dn)
select v.vno, v.day, 'DN', '1', 'DN/' || v.vno, v.day, 101 + v.vno % 40, 0, l.account,
       case l.account when 16 then 100 + (v.vno * 29) % 2000 else round((100 + (v.vno * 29) % 2000) * 0.05, 2) end,
       0, 0, case when v.i % 5 = 0 then 0 else 5 end
from (select 5000000 + m * :debit_notes + i + 1 as vno, i,
             (date '2014-04-01' + make_interval(months => m))::date + (i * 5) % 28 as day
      from generate_series(0, :months - 1) m, generate_series(0, :debit_notes - 1) i) v
cross join (values (16), (20)) l(account);

insert into inventory (vno, op, vdate, supcode, p_rate, p_sqty, disc, vat4_amt, vat12_amt)
select vno, 1, vdate, dn_act, 10, 1, 0, 0, 0
from daybok where v_type = 'DN' and vat_dn = 0 and payact = 16 and vno % 2 = 0;

-- Bills: even ones cash, odd ones credit, two lines each; in every month the 14th of each 37 falls
-- below Rs.1.
insert into bills (cash_no, credit_no, inv_date, sale4_amt, sale0_amt, sale12_amt, disc_4, disc_12, disc_0,
                   vat4_amt, vat12_amt)
select case when b.n % 2 = 0 then b.n else 0 end, case when b.n % 2 = 1 then b.n else 0 end, b.day,
       s.sale4, s.sale0, s.sale12,
       case when b.n % 4 = 0 then round(s.sale4 * 0.05, 2) else 0 end, 0,
       case when b.n % 6 = 0 then 1 else 0 end,
       round(s.sale4 * 0.04, 2), round(s.sale12 * 0.12, 2)
from (select m * :bills + i + 1 as n, i % 37 = 13 as small,
             (date '2014-04-01' + make_interval(months => m))::date + i % 28 as day
      from generate_series(0, :months - 1) m, generate_series(0, :bills - 1) i) b
cross join lateral (
    select case when b.small then 0 else 50 + ((b.n + r) * 31) % 400 end as sale4,
           case when b.small and r = 1 then 0.5 when b.small then 0 else ((b.n + r) * 17) % 50 end as sale0,
           case when b.small then 0 else ((b.n + r) * 7) % 120 end as sale12
    from generate_series(1, 2) r) s;

-- Sales returns: three lines each, the credit-note number rising with the voucher; the second of
-- each 25 in a month comes from the customer of another state.
insert into inventory (vno, op, vdate, supcode, cr_note_no, p_rate, p_sqty, disc, vat4_amt, vat12_amt)
select v.vno, 2, v.day, case when v.i % 25 = 1 then 213 else 201 + v.vno % 30 end, v.note, 10 + ((v.vno + r) * 13) % 90, 1 + r % 3, (r % 2) * 5,
       round((10 + ((v.vno + r) * 13) % 90) * (1 + r % 3) * 0.04, 2), 0
from (select 8000000 + m * :returns + i + 1 as vno, m * :returns + i + 1 as note, i,
             (date '2014-04-01' + make_interval(months => m))::date + (i * 3) % 28 as day
      from generate_series(0, :months - 1) m, generate_series(0, :returns - 1) i) v
cross join generate_series(1, 3) r;
