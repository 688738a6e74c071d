import { Smartphone } from "lucide-react";
import { lucideDrawing } from "../drawing";

export const qvSmartphone = lucideDrawing(Smartphone, "qvSmartphone");
