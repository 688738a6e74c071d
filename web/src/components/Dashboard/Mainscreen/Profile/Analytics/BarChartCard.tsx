import { Bar, BarChart, CartesianGrid, Legend, ResponsiveContainer, Tooltip, XAxis, YAxis } from 'recharts';
import type { BarData } from '../../../../../hooks/use-stats';

const AXIS = '#6b8489';

/** Rows of a chart: one per bar, with each data set's value under its index. */
export function chartRows({ labels, datasets }: BarData): Record<string, string | number>[] {
  return labels.map((name, i) => Object.fromEntries([['name', name], ...datasets.map((d, j) => [`s${j}`, d.data[i] ?? 0])]));
}

/** A stacked bar chart: legend on top, bars side by side, each bar's series stacked. */
export function BarChartCard({ title, data, testId }: { title: string; data: BarData; testId: string }) {
  return (
    <div data-testid={testId} className="flex min-h-[300px] flex-col gap-3 rounded-lg border border-primaryBorder p-4">
      <h3 className="text-sm font-semibold">{title}</h3>
      <div className="h-[300px] w-full">
        <ResponsiveContainer width="100%" height="100%">
          <BarChart data={chartRows(data)}>
            <CartesianGrid vertical={false} strokeOpacity={0.2} />
            <Legend verticalAlign="top" wrapperStyle={{ color: AXIS, fontSize: 15, fontFamily: 'Inter' }} />
            <XAxis dataKey="name" tick={{ fill: AXIS, fontSize: 15 }} angle={0} interval={0} />
            <YAxis orientation="left" allowDecimals={false} tick={{ fill: AXIS, fontSize: 20 }} />
            <Tooltip />
            {data.datasets.map((d, j) => (
              <Bar key={j} dataKey={`s${j}`} name={d.label} stackId="stack" fill={d.backgroundColor} isAnimationActive={false} />
            ))}
          </BarChart>
        </ResponsiveContainer>
      </div>
    </div>
  );
}
