-- The set-based baseline of the benchmark: each upload file's records of April from one query that
-- reads only the month's vouchers.
\pset format unaligned
\pset tuples_only on
create temporary view parties as
    select l.code, case when length(tin) = 11 then tin else '29000000000' end as sel_tin, l.name,
           case when c.code = 0 then '' else c.name end as city
    from ledger_acts l left join city c on c.code = l.city;
\o :out/purchases.txt
with vouchers as (
    select vno, max(vdate) as b_dt, max(pur_bill_no) as b_no, max(pur_act) as act, max(bill_dt) as bill_date
    from daybok where out_state = 0 and unact = 0 and v_type = 'PR' and extract(month from vdate) = 4
    group by vno),
sums as (
    select vno, coalesce(sum(amount) filter (where recact in (16, 17, 18, 19)), 0) as basic,
           coalesce(sum(amount) filter (where recact in (20, 21, 22)), 0) as tax
    from daybok where v_type = 'PR' and vno in (select vno from vouchers) group by vno)
select p.sel_tin, p.name || ' ' || coalesce(p.city, ''), v.b_no, v.bill_date, s.basic, s.tax, 0, s.basic + s.tax
from vouchers v join sums s using (vno) join parties p on p.code = v.act
where p.sel_tin like '29%' and s.basic >= 1 order by v.b_dt;
\o :out/debit_notes.txt
with vouchers as (
    select vno, max(vdate) as b_dt, max(pur_bill_no) as b_no, max(dn_act) as act, max(bill_dt) as bill_date,
           max(vat_dn) as vat_dn
    from daybok where unact = 0 and v_type = 'DN' and extract(month from vdate) = 4 group by vno),
sums as (
    select vno, coalesce(sum(amount) filter (where payact in (16, 17, 18, 19)), 0) as basic,
           coalesce(sum(amount) filter (where payact in (20, 21, 22)), 0) as tax
    from daybok where v_type = 'DN' and vno in (select vno from vouchers) group by vno)
select v.b_no, v.bill_date, p.sel_tin, p.name || ' ' || coalesce(p.city, ''), s.basic, s.tax, 0,
       s.basic + s.tax, 'NA', v.bill_date
from vouchers v join sums s using (vno) join parties p on p.code = v.act
where p.sel_tin like '29%' and s.basic >= 1
  and (v.vat_dn is distinct from 0 or exists (select 1 from inventory i where i.vno = v.vno))
order by v.b_dt;
\o :out/sales.txt
select '29000000000', kind, prefix || number, dt, round(sal_amt, 2), round(tax_amt, 2), 0,
       round(sal_amt, 2) + round(tax_amt, 2)
from (select 1 as part, 'CASH SALES' as kind, 'C' as prefix, cash_no as number, max(inv_date) as dt,
             sum(coalesce(sale4_amt, 0) + coalesce(sale0_amt, 0) + coalesce(sale12_amt, 0))
               - sum(coalesce(disc_4, 0) + coalesce(disc_12, 0) + coalesce(disc_0, 0)) as sal_amt,
             sum(coalesce(vat4_amt, 0) + coalesce(vat12_amt, 0)) as tax_amt
      from bills where cash_no > 0 and extract(month from inv_date) = 4 group by cash_no
      union all
      select 2, 'CREDIT SALES', 'CR', credit_no, max(inv_date),
             sum(coalesce(sale4_amt, 0) + coalesce(sale0_amt, 0) + coalesce(sale12_amt, 0)),
             sum(coalesce(vat4_amt, 0) + coalesce(vat12_amt, 0))
      from bills where credit_no > 0 and extract(month from inv_date) = 4 group by credit_no) b
where round(sal_amt, 2) >= 1 order by part, number;
\o :out/credit_notes.txt
with notes as (
    select vno, max(supcode) as party, max(cr_note_no) as cn_no, max(vdate) as cn_dt,
           round(sum(coalesce(p_rate, 0) * coalesce(p_sqty, 0)
                     - coalesce(p_rate, 0) * .01 * coalesce(disc, 0) * coalesce(p_sqty, 0)), 2) as net,
           round(sum(coalesce(vat4_amt, 0) + coalesce(vat12_amt, 0)), 2) as vat
    from inventory where vno in (select vno from inventory where op = 2 and extract(month from vdate) = 4)
    group by vno)
select n.cn_no, n.cn_dt, case when length(l.tin) = 11 then l.tin else '29000000000' end,
       l.name || ' ' || coalesce(case when c.code = 0 then '' else c.name end, ''), n.net, n.vat, 0,
       n.net + n.vat, 'NA', n.cn_dt
from notes n join ledger_acts l on l.code = n.party left join city c on c.code = l.city
where n.net >= 1 order by n.cn_no;
\o
